-- SPDX-License-Identifier: GPL-3.0-or-later
-- ほたる君's school server, version 2: who may do what. Every table has
-- row-level security: a learner's own connection reads and changes that
-- learner's rows only, a teacher reads the whole class and sets its
-- assignments, the registrar reaches no table at all.
--
-- The functions that act for someone else (SECURITY DEFINER) run as the
-- owner with search_path = pg_catalog, pg_temp and name every object with
-- its schema, so that nothing a caller creates can stand in for what they
-- call; nobody but the owner may create objects in the schema, and the
-- learners may not make temporary ones. Names reach dynamic SQL only
-- through format('%I') and passwords only as SCRAM verifiers through
-- format('%L'); the program sends both as parameters.

-- The database's own privileges are its owner's to give: only the school's
-- roles connect, and nobody makes temporary objects, which a function's
-- search_path could otherwise find first.
DO $$
DECLARE
    db text := current_database();
BEGIN
    EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', db);
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I, %I, %I', db,
                   db || ':learners', db || ':teachers', db || ':registrar');
    REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    -- What follows is made by, and belongs to, the owner.
    EXECUTE format('SET LOCAL ROLE %I', db || ':owner');
END
$$;

-- ---- names ---------------------------------------------------------------

CREATE FUNCTION hotaru.learner_role(user_name text) RETURNS text
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT current_database() || '/' || user_name $$;

CREATE FUNCTION hotaru.group_role(kind text) RETURNS text
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT current_database() || ':' || kind $$;

-- Whether the role running the statement is one of the school's teachers.
CREATE FUNCTION hotaru.is_teacher() RETURNS boolean
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT pg_catalog.pg_has_role(current_user, hotaru.group_role('teachers'), 'MEMBER') $$;

-- A SCRAM-SHA-256 verifier as libpq's PQencryptPasswordConn makes it: the
-- only form a password reaches the server in, so that no password in the
-- clear ever stands in a statement, a log or a parameter.
CREATE FUNCTION hotaru.is_scram_verifier(verifier text) RETURNS boolean
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT verifier ~ '^SCRAM-SHA-256\$[0-9]{1,7}:[A-Za-z0-9+/]+={0,2}\$[A-Za-z0-9+/]+={0,2}:[A-Za-z0-9+/]+={0,2}$' $$;

-- Whether a user name is taken: by a learner, a teacher or any other role
-- of that name.
CREATE FUNCTION hotaru.name_taken(user_name text) RETURNS boolean
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = hotaru.learner_role(user_name)) $$;

-- ---- accounts --------------------------------------------------------------

-- Registers a learner: a login role with the given password verifier, a
-- member of <db>:learners, and its row. Gives 'registered', 'taken' (of
-- two registering one name at once exactly one is registered), 'invalid'
-- (an empty name, or one too long for a role's name) or
-- 'bad-password' (no SCRAM verifier).
CREATE FUNCTION hotaru.register(user_name text, verifier text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    role text := hotaru.learner_role(user_name);
BEGIN
    -- A name is taken as it was typed; only one that PostgreSQL would cut
    -- short (and so make two names one) is refused.
    IF user_name IS NULL OR user_name = '' OR octet_length(role) > 63 THEN
        RETURN 'invalid';
    END IF;
    IF verifier IS NULL OR NOT hotaru.is_scram_verifier(verifier) THEN
        RETURN 'bad-password';
    END IF;
    BEGIN
        EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS'
                       ' INHERIT CONNECTION LIMIT 10 PASSWORD %L IN ROLE %I',
                       role, verifier, hotaru.group_role('learners'));
        INSERT INTO hotaru.learners (role_name, user_name) VALUES (role, user_name);
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
        RETURN 'taken';
    END;
    RETURN 'registered';
END
$$;

-- The caller's own new password (a learner, or a teacher), as a verifier.
-- The program checks the current one first by connecting with it.
CREATE FUNCTION hotaru.change_password(verifier text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT (EXISTS (SELECT FROM hotaru.learners WHERE role_name = session_user)
            OR pg_catalog.pg_has_role(session_user, hotaru.group_role('teachers'), 'MEMBER')) THEN
        RAISE EXCEPTION 'only a learner or a teacher changes a password here' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF verifier IS NULL OR NOT hotaru.is_scram_verifier(verifier) THEN
        RAISE EXCEPTION 'not a SCRAM-SHA-256 verifier' USING ERRCODE = 'invalid_password';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, verifier);
    UPDATE hotaru.learners SET must_change_password = false WHERE role_name = session_user;
END
$$;

-- A teacher sets a new password for a learner who forgot theirs; the
-- learner's records and answers stay. Gives 'reset', or 'not-a-learner'
-- for a name that is no learner's (nor may a teacher's password be set so).
CREATE FUNCTION hotaru.reset_password(user_name text, verifier text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    role text := hotaru.learner_role(user_name);
BEGIN
    IF NOT pg_catalog.pg_has_role(session_user, hotaru.group_role('teachers'), 'MEMBER') THEN
        RAISE EXCEPTION 'only a teacher resets a password' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF verifier IS NULL OR NOT hotaru.is_scram_verifier(verifier) THEN
        RAISE EXCEPTION 'not a SCRAM-SHA-256 verifier' USING ERRCODE = 'invalid_password';
    END IF;
    IF NOT EXISTS (SELECT FROM hotaru.learners WHERE role_name = role)
       OR NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = role)
       OR pg_catalog.pg_has_role(role, hotaru.group_role('teachers'), 'MEMBER') THEN
        RETURN 'not-a-learner';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', role, verifier);
    RETURN 'reset';
END
$$;

-- ---- privileges --------------------------------------------------------------

DO $$
DECLARE
    learners text := hotaru.group_role('learners');
    teachers text := hotaru.group_role('teachers');
    registrar text := hotaru.group_role('registrar');
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA hotaru TO %I, %I, %I', learners, teachers, registrar);

    EXECUTE format('GRANT SELECT ON hotaru.schema_version TO %I, %I, %I', learners, teachers, registrar);
    EXECUTE format('GRANT SELECT, UPDATE (full_name) ON hotaru.learners TO %I', learners);
    EXECUTE format('GRANT SELECT, INSERT, DELETE ON hotaru.results, hotaru.answers TO %I', learners);
    EXECUTE format('GRANT SELECT, DELETE ON hotaru.answer_summaries, hotaru.answer_groups, hotaru.kanzi_memory TO %I', learners);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON hotaru.settings TO %I', learners);
    EXECUTE format('GRANT SELECT ON hotaru.assignments TO %I', learners);

    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA hotaru TO %I', teachers);
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON hotaru.assignments TO %I', teachers);

    EXECUTE format('GRANT EXECUTE ON FUNCTION hotaru.register(text, text) TO %I', registrar);
    EXECUTE format('GRANT EXECUTE ON FUNCTION hotaru.name_taken(text) TO %I, %I, %I', registrar, learners, teachers);
    EXECUTE format('GRANT EXECUTE ON FUNCTION hotaru.change_password(text) TO %I, %I', learners, teachers);
    EXECUTE format('GRANT EXECUTE ON FUNCTION hotaru.reset_password(text, text) TO %I', teachers);
    EXECUTE format('GRANT EXECUTE ON FUNCTION hotaru.learner_role(text), hotaru.group_role(text),'
                   ' hotaru.is_teacher(), hotaru.is_scram_verifier(text) TO %I, %I, %I', learners, teachers, registrar);
END
$$;
-- Functions are made executable by everyone unless told otherwise.
REVOKE EXECUTE ON FUNCTION hotaru.register(text, text), hotaru.change_password(text),
    hotaru.reset_password(text, text), hotaru.name_taken(text), hotaru.learner_role(text),
    hotaru.group_role(text), hotaru.is_teacher(), hotaru.is_scram_verifier(text) FROM PUBLIC;

-- ---- row-level security ------------------------------------------------------

ALTER TABLE hotaru.schema_version ENABLE ROW LEVEL SECURITY;
CREATE POLICY read ON hotaru.schema_version FOR SELECT USING (true);

ALTER TABLE hotaru.learners ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_or_class ON hotaru.learners FOR SELECT
    USING (role_name = current_user OR (SELECT hotaru.is_teacher()));
CREATE POLICY own_full_name ON hotaru.learners FOR UPDATE
    USING (role_name = current_user) WITH CHECK (role_name = current_user);

-- The tables of a learner's own rows: each is read by the learner and the
-- teachers and deleted by the learner; results and answers are added by the
-- learner too (the summaries come only from a folder brought in).
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['results', 'answers', 'answer_summaries', 'answer_groups', 'kanzi_memory'] LOOP
        EXECUTE format('CREATE POLICY own_or_class ON hotaru.%I FOR SELECT'
                       ' USING (learner = current_user OR (SELECT hotaru.is_teacher()))', t);
        EXECUTE format('CREATE POLICY own_delete ON hotaru.%I FOR DELETE USING (learner = current_user)', t);
        IF t IN ('results', 'answers') THEN
            EXECUTE format('CREATE POLICY own_add ON hotaru.%I FOR INSERT WITH CHECK (learner = current_user)', t);
        END IF;
        EXECUTE format('ALTER TABLE hotaru.%I ENABLE ROW LEVEL SECURITY', t);
    END LOOP;
END
$$;

CREATE POLICY own ON hotaru.settings FOR ALL
    USING (learner = current_user) WITH CHECK (learner = current_user);
CREATE POLICY class ON hotaru.settings FOR SELECT USING ((SELECT hotaru.is_teacher()));
ALTER TABLE hotaru.settings ENABLE ROW LEVEL SECURITY;

CREATE POLICY own_or_class ON hotaru.assignments FOR SELECT
    USING (learner IS NULL OR learner = current_user OR (SELECT hotaru.is_teacher()));
CREATE POLICY set_by_teachers ON hotaru.assignments FOR INSERT
    WITH CHECK ((SELECT hotaru.is_teacher()) AND set_by = current_user);
CREATE POLICY changed_by_teachers ON hotaru.assignments FOR UPDATE
    USING ((SELECT hotaru.is_teacher())) WITH CHECK ((SELECT hotaru.is_teacher()));
CREATE POLICY deleted_by_teachers ON hotaru.assignments FOR DELETE USING ((SELECT hotaru.is_teacher()));
ALTER TABLE hotaru.assignments ENABLE ROW LEVEL SECURITY;

INSERT INTO hotaru.schema_version (version, name) VALUES (2, '002_access');
-- The rest of the transaction runs as whoever applied the file.
RESET ROLE;
