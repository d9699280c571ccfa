-- Reference data: Brazilian municipalities (MUNICIPIOS: seven-digit IBGE
-- code, state abbreviation and name). The programs only read this table.
--
-- The list is meant to be converted from a Debian package that ships the
-- IBGE codes. None of the packages of the Debian release this system is
-- built on ships them, so this script loads no rows yet: the table stays
-- empty until a later script fills it from such a source.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

COMMIT;
