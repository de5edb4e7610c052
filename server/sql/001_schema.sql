-- SPDX-License-Identifier: GPL-3.0-or-later
-- ほたる君's school server, version 1: the roles of one school's database
-- and its tables. Applied by `hotaru --init-server`, or by psql alone:
--   psql -1 -v ON_ERROR_STOP=1 -d hotaru -f 001_schema.sql -f 002_access.sql
-- run by a superuser (or a role that may create roles and owns the database).
--
-- Roles are the cluster's, so each school's are named after its database:
--   <db>:owner      owns the schema, its tables and functions; cannot log in
--   <db>:learners   every learner is a member; cannot log in
--   <db>:teachers   every teacher is a member; cannot log in
--   <db>:registrar  logs in to register learners, and may do nothing else
--   <db>/<name>     one learner: a login role with a SCRAM-SHA-256 password

DO $$
DECLARE
    db text := current_database();
    r text;
BEGIN
    -- Longer names would be cut to 63 bytes, and two schools could share roles.
    IF octet_length(db) > 40 THEN
        RAISE EXCEPTION 'the database name "%" is longer than 40 bytes', db;
    END IF;
    FOREACH r IN ARRAY ARRAY[db || ':owner', db || ':learners', db || ':teachers'] LOOP
        IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = r) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', r);
        END IF;
    END LOOP;
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = db || ':registrar') THEN
        -- Its password is set by `hotaru --init-server` from the installation file.
        EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT CONNECTION LIMIT 20', db || ':registrar');
    END IF;
    -- The owner makes learner roles and sets their passwords, through the
    -- functions of 002_access.sql only: it cannot log in.
    EXECUTE format('ALTER ROLE %I NOLOGIN CREATEROLE', db || ':owner');
    EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION', db || ':learners', db || ':owner');
    EXECUTE format('GRANT CREATE, CONNECT ON DATABASE %I TO %I', db, db || ':owner');
    EXECUTE format('GRANT %I TO %I', db || ':owner', current_user);
    -- What follows is made by, and belongs to, the owner.
    EXECUTE format('SET LOCAL ROLE %I', db || ':owner');
END
$$;

CREATE SCHEMA hotaru;

-- Which numbered files have been applied.
CREATE TABLE hotaru.schema_version (
    version integer PRIMARY KEY,
    name text NOT NULL,
    applied_at timestamptz NOT NULL DEFAULT now()
);

-- A learner: the login role and the name as it was typed.
CREATE TABLE hotaru.learners (
    role_name text PRIMARY KEY,
    user_name text NOT NULL UNIQUE,
    full_name text NOT NULL DEFAULT '',
    -- Set for a learner brought in from a user folder with a one-time
    -- password: the program asks for a new one at the first logon.
    must_change_password boolean NOT NULL DEFAULT false,
    registered_at timestamptz NOT NULL DEFAULT now()
);

-- A field of a result record as the user file's lines hold it: no comma,
-- blank or control character.
CREATE DOMAIN hotaru.record_field AS text CHECK (VALUE !~ '[,[:space:][:cntrl:]]');

-- One result record: the six fields of a user file's record line, and
-- when and from which seat it came.
CREATE TABLE hotaru.results (
    id uuid PRIMARY KEY,                        -- made by the seat: a resend is harmless
    seq bigint GENERATED ALWAYS AS IDENTITY,    -- the order the records came in
    learner text NOT NULL DEFAULT current_user REFERENCES hotaru.learners ON DELETE CASCADE,
    rate integer NOT NULL CHECK (rate BETWEEN 0 AND 100),
    seikai_count integer NOT NULL CHECK (seikai_count >= 0),
    mondai_kazu integer NOT NULL CHECK (mondai_kazu >= 0),
    hindo hotaru.record_field NOT NULL,        -- "-" or the weight of the chosen level
    level hotaru.record_field NOT NULL,        -- "6" … "3", "2-", "2"
    date_text hotaru.record_field NOT NULL,    -- the date as the seat wrote it
    finished_at timestamptz,                    -- the seat's clock; unknown for records brought in
    received_at timestamptz NOT NULL DEFAULT now(), -- the server's clock
    seat text NOT NULL DEFAULT ''               -- the computer's name
);
CREATE INDEX results_learner ON hotaru.results (learner, seq);

-- One judged answer: the fields of an answer history line.
CREATE TABLE hotaru.answers (
    id uuid PRIMARY KEY,                        -- made by the seat: a resend is harmless
    seq bigint GENERATED ALWAYS AS IDENTITY,    -- the order the answers came in
    learner text NOT NULL DEFAULT current_user REFERENCES hotaru.learners ON DELETE CASCADE,
    answered_at timestamptz NOT NULL,
    level text NOT NULL,
    kanzi text NOT NULL,
    seikai integer NOT NULL,                    -- the right radical
    picked integer,                             -- the radical picked; none when nothing was
    name_right boolean NOT NULL,
    review boolean NOT NULL DEFAULT false       -- asked again in 「間違えた問題をもう一度」
);
CREATE INDEX answers_learner ON hotaru.answers (learner, answered_at);

-- The oldest answers of a history brought in from a user folder, which
-- its summary had rolled over into counts there.
CREATE TABLE hotaru.answer_summaries (
    learner text PRIMARY KEY REFERENCES hotaru.learners ON DELETE CASCADE,
    answers bigint NOT NULL,
    first_at timestamptz,
    last_at timestamptz
);
CREATE TABLE hotaru.answer_groups (
    learner text NOT NULL REFERENCES hotaru.answer_summaries ON DELETE CASCADE,
    level text NOT NULL,
    kanzi text NOT NULL,
    seikai integer NOT NULL,
    picked integer,
    name_right boolean NOT NULL,
    review boolean NOT NULL,
    answers bigint NOT NULL CHECK (answers > 0),
    latest_at timestamptz NOT NULL
);
CREATE INDEX answer_groups_learner ON hotaru.answer_groups (learner);
CREATE TABLE hotaru.kanzi_memory (
    learner text NOT NULL REFERENCES hotaru.answer_summaries ON DELETE CASCADE,
    kanzi text NOT NULL,
    stability double precision NOT NULL,
    difficulty double precision NOT NULL,
    last_asked timestamptz NOT NULL,
    asked integer NOT NULL,
    missed integer NOT NULL,
    missed_in_a_row integer NOT NULL,
    seikai integer NOT NULL,
    PRIMARY KEY (learner, kanzi)
);

-- A learner's settings, as the settings file's sections and keys hold
-- them; the full name is the learners table's.
CREATE TABLE hotaru.settings (
    learner text NOT NULL DEFAULT current_user REFERENCES hotaru.learners ON DELETE CASCADE,
    section text NOT NULL,
    key text NOT NULL,
    value text NOT NULL,
    PRIMARY KEY (learner, section, key)
);

-- What a teacher asks of the class, or of one learner: sets of a level
-- (of some of its radicals only, or all of them) by a day.
CREATE TABLE hotaru.assignments (
    id uuid PRIMARY KEY,
    learner text REFERENCES hotaru.learners ON DELETE CASCADE, -- none: the whole class
    level text NOT NULL,
    radicals integer[],                         -- none: every radical of the level
    sets integer NOT NULL CHECK (sets > 0),
    due date NOT NULL,
    set_by text NOT NULL DEFAULT current_user,
    set_at timestamptz NOT NULL DEFAULT now()
);

INSERT INTO hotaru.schema_version (version, name) VALUES (1, '001_schema');
-- The rest of the transaction runs as whoever applied the file.
RESET ROLE;
