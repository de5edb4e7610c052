-- SPDX-License-Identifier: GPL-3.0-or-later
-- ほたる君's school server, version 3: the class window's counts, kept as
-- answers arrive. Every learner's answers of one level, kanji and right
-- radical are counted together (first tries by what was right, reviews
-- apart), in the same transaction that adds or removes them, so that the
-- class's whole time is read from a small table. A span of days is counted
-- from the answers of those days alone (an index by time).

DO $$
BEGIN
    EXECUTE format('SET LOCAL ROLE %I', current_database() || ':owner');
END
$$;

-- No answer may come in between the first count and the triggers that
-- keep it: seats wait until this file is applied.
LOCK TABLE hotaru.answers, hotaru.answer_groups IN SHARE ROW EXCLUSIVE MODE;

CREATE TABLE hotaru.class_counts (
    learner text NOT NULL REFERENCES hotaru.learners ON DELETE CASCADE,
    level text NOT NULL,
    kanzi text NOT NULL,
    seikai integer NOT NULL,
    asked bigint NOT NULL DEFAULT 0,          -- first tries
    busyu_right bigint NOT NULL DEFAULT 0,    -- of them, the radical right
    name_right bigint NOT NULL DEFAULT 0,     -- the name right
    all_right bigint NOT NULL DEFAULT 0,      -- both right
    reviews bigint NOT NULL DEFAULT 0,        -- answers of 「間違えた問題をもう一度」
    reviews_right bigint NOT NULL DEFAULT 0,  -- of them, both right
    latest_at timestamptz,                    -- the latest first try; none when none
    review_latest_at timestamptz,             -- the latest review; none when none
    PRIMARY KEY (learner, level, kanzi, seikai),
    CHECK (asked >= 0 AND reviews >= 0 AND all_right >= 0
           AND busyu_right BETWEEN all_right AND asked AND name_right BETWEEN all_right AND asked
           AND reviews_right BETWEEN 0 AND reviews)
);

-- A span of days reads the answers of those days across the class, from
-- the index alone once the server's vacuum has marked the table's pages.
CREATE INDEX answers_when ON hotaru.answers (answered_at)
    INCLUDE (learner, level, kanzi, seikai, picked, name_right, review);
CREATE INDEX answer_groups_when ON hotaru.answer_groups (latest_at);

-- The counts of some answers or answer groups (`n` answers each, the
-- latest at `at`), one row per learner, level, kanji and right radical.
-- `source` is a query giving learner, level, kanzi, seikai, picked,
-- name_right, review, n, at.
CREATE FUNCTION hotaru.counts_of(source text) RETURNS text
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT format(
    'SELECT learner, level, kanzi, seikai,'
    ' coalesce(sum(n) FILTER (WHERE NOT review), 0)::bigint AS asked,'
    ' coalesce(sum(n) FILTER (WHERE NOT review AND picked IS NOT DISTINCT FROM seikai), 0)::bigint AS busyu_right,'
    ' coalesce(sum(n) FILTER (WHERE NOT review AND name_right), 0)::bigint AS name_right,'
    ' coalesce(sum(n) FILTER (WHERE NOT review AND picked IS NOT DISTINCT FROM seikai AND name_right), 0)::bigint AS all_right,'
    ' coalesce(sum(n) FILTER (WHERE review), 0)::bigint AS reviews,'
    ' coalesce(sum(n) FILTER (WHERE review AND picked IS NOT DISTINCT FROM seikai AND name_right), 0)::bigint AS reviews_right,'
    ' max(at) FILTER (WHERE NOT review) AS latest_at,'
    ' max(at) FILTER (WHERE review) AS review_latest_at'
    ' FROM (%s) AS source GROUP BY learner, level, kanzi, seikai', source) $$;

-- The rows of a table or transition table of answers (`kind` 'answers') or
-- of answer groups, as counts_of takes them; `filter` chooses some.
CREATE FUNCTION hotaru.counted_rows(kind text, relation text, filter text DEFAULT 'true') RETURNS text
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT format('SELECT learner, level, kanzi, seikai, picked, name_right, review, %s AS n, %s AS at'
                     ' FROM %s AS a WHERE %s',
                     CASE kind WHEN 'answers' THEN '1::bigint' ELSE 'answers' END,
                     CASE kind WHEN 'answers' THEN 'answered_at' ELSE 'latest_at' END, relation, filter) $$;

-- Adds the counts of the rows `source` gives (as counts_of takes them).
-- Rows are changed in key order, so that two seats of one learner never
-- wait for each other in a circle.
CREATE FUNCTION hotaru.add_counts(source text) RETURNS text
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT format(
    'INSERT INTO hotaru.class_counts AS c (learner, level, kanzi, seikai, asked, busyu_right, name_right,'
    '  all_right, reviews, reviews_right, latest_at, review_latest_at)'
    ' SELECT * FROM (%s) AS d ORDER BY learner, level, kanzi, seikai'
    ' ON CONFLICT (learner, level, kanzi, seikai) DO UPDATE SET'
    '  asked = c.asked + excluded.asked, busyu_right = c.busyu_right + excluded.busyu_right,'
    '  name_right = c.name_right + excluded.name_right, all_right = c.all_right + excluded.all_right,'
    '  reviews = c.reviews + excluded.reviews, reviews_right = c.reviews_right + excluded.reviews_right,'
    '  latest_at = greatest(c.latest_at, excluded.latest_at),'
    '  review_latest_at = greatest(c.review_latest_at, excluded.review_latest_at)',
    hotaru.counts_of(source)) $$;

-- Adds the answers of the transition table `added` to the counts, or takes
-- those of `gone` away. Runs as the owner whoever added or deleted them, in
-- their transaction.
CREATE FUNCTION hotaru.keep_class_counts() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        EXECUTE format(
            'UPDATE hotaru.class_counts c SET'
            '  asked = c.asked - d.asked, busyu_right = c.busyu_right - d.busyu_right,'
            '  name_right = c.name_right - d.name_right, all_right = c.all_right - d.all_right,'
            '  reviews = c.reviews - d.reviews, reviews_right = c.reviews_right - d.reviews_right'
            ' FROM (%s) AS d WHERE (c.learner, c.level, c.kanzi, c.seikai) = (d.learner, d.level, d.kanzi, d.seikai)',
            hotaru.counts_of(hotaru.counted_rows(TG_TABLE_NAME, 'gone')));
        DELETE FROM hotaru.class_counts c
            WHERE c.learner IN (SELECT DISTINCT learner FROM gone) AND c.asked = 0 AND c.reviews = 0;
        -- The latest answers of what is left, found again.
        WITH keys AS (SELECT DISTINCT g.learner, g.level, g.kanzi, g.seikai
                      FROM gone g JOIN hotaru.class_counts c USING (learner, level, kanzi, seikai)),
             left_over AS (
                SELECT a.learner, a.level, a.kanzi, a.seikai, a.review, a.answered_at AS at
                FROM hotaru.answers a JOIN keys USING (learner, level, kanzi, seikai)
                WHERE a.learner IN (SELECT learner FROM keys)
                UNION ALL
                SELECT a.learner, a.level, a.kanzi, a.seikai, a.review, a.latest_at
                FROM hotaru.answer_groups a JOIN keys USING (learner, level, kanzi, seikai)
                WHERE a.learner IN (SELECT learner FROM keys)),
             latest AS (SELECT learner, level, kanzi, seikai, max(at) FILTER (WHERE NOT review) AS first_at,
                               max(at) FILTER (WHERE review) AS review_at
                        FROM left_over GROUP BY 1, 2, 3, 4)
        UPDATE hotaru.class_counts c SET latest_at = l.first_at, review_latest_at = l.review_at
            FROM latest l WHERE (c.learner, c.level, c.kanzi, c.seikai) = (l.learner, l.level, l.kanzi, l.seikai);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        EXECUTE hotaru.add_counts(hotaru.counted_rows(TG_TABLE_NAME, 'added'));
    END IF;
    RETURN NULL;
END
$$;

-- The class's counts of the answers of a span [from, to) of time (none: no
-- bound), at one level (none: every level), as class_counts holds the whole
-- time. Runs as the caller: a teacher reads the class, a learner their own.
CREATE FUNCTION hotaru.class_counts_between(from_at timestamptz, to_at timestamptz, of_level text)
    RETURNS TABLE (learner text, level text, kanzi text, seikai integer, asked bigint, busyu_right bigint,
                   name_right bigint, all_right bigint, reviews bigint, reviews_right bigint,
                   latest_at timestamptz, review_latest_at timestamptz)
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    answers_in text := '($1 IS NULL OR a.answered_at >= $1) AND ($2 IS NULL OR a.answered_at < $2)'
                       ' AND ($3 IS NULL OR a.level = $3)';
    groups_in text := '($1 IS NULL OR a.latest_at >= $1) AND ($2 IS NULL OR a.latest_at < $2)'
                      ' AND ($3 IS NULL OR a.level = $3)';
BEGIN
    RETURN QUERY EXECUTE hotaru.counts_of(hotaru.counted_rows('answers', 'hotaru.answers', answers_in)
                                          || ' UNION ALL '
                                          || hotaru.counted_rows('answer_groups', 'hotaru.answer_groups', groups_in))
        USING from_at, to_at, of_level;
END
$$;

-- What the answers and the summaries brought in held before this file.
DO $$
BEGIN
    EXECUTE hotaru.add_counts(hotaru.counted_rows('answers', 'hotaru.answers') || ' UNION ALL '
                              || hotaru.counted_rows('answer_groups', 'hotaru.answer_groups'));
END
$$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['answers', 'answer_groups'] LOOP
        EXECUTE format('CREATE TRIGGER keep_class_counts_added AFTER INSERT ON hotaru.%I'
                       ' REFERENCING NEW TABLE AS added FOR EACH STATEMENT EXECUTE FUNCTION hotaru.keep_class_counts()', t);
        EXECUTE format('CREATE TRIGGER keep_class_counts_gone AFTER DELETE ON hotaru.%I'
                       ' REFERENCING OLD TABLE AS gone FOR EACH STATEMENT EXECUTE FUNCTION hotaru.keep_class_counts()', t);
        EXECUTE format('CREATE TRIGGER keep_class_counts_changed AFTER UPDATE ON hotaru.%I'
                       ' REFERENCING OLD TABLE AS gone NEW TABLE AS added'
                       ' FOR EACH STATEMENT EXECUTE FUNCTION hotaru.keep_class_counts()', t);
    END LOOP;
    EXECUTE format('GRANT SELECT ON hotaru.class_counts TO %I, %I',
                   hotaru.group_role('learners'), hotaru.group_role('teachers'));
    EXECUTE format('GRANT EXECUTE ON FUNCTION hotaru.class_counts_between(timestamptz, timestamptz, text),'
                   ' hotaru.counts_of(text), hotaru.counted_rows(text, text, text) TO %I, %I',
                   hotaru.group_role('learners'), hotaru.group_role('teachers'));
END
$$;
REVOKE EXECUTE ON FUNCTION hotaru.keep_class_counts(), hotaru.counts_of(text), hotaru.counted_rows(text, text, text),
    hotaru.add_counts(text), hotaru.class_counts_between(timestamptz, timestamptz, text) FROM PUBLIC;

ALTER TABLE hotaru.class_counts ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_or_class ON hotaru.class_counts FOR SELECT
    USING (learner = current_user OR (SELECT hotaru.is_teacher()));

INSERT INTO hotaru.schema_version (version, name) VALUES (3, '003_class_counts');
-- The rest of the transaction runs as whoever applied the file.
RESET ROLE;
