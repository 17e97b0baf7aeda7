-- The schema and what every other file leans on.
--
-- The build reads these files to make the program's record structs: a "record:" line names the
-- buffers of the table or view below it, so columns stay one to a line.

create extension if not exists citext with schema public;
-- The lists search a text anywhere in a heading by its three-letter pieces.
create extension if not exists pg_trgm with schema public;
create schema DBA;

-- Routines remember this path ("set search_path from current"), so a caller cannot slip in tables
-- of their own.
set search_path = DBA, public, pg_temp;

create domain DBA.Flag as smallint check (value in (0, 1));

create sequence DBA.DocumentSys as integer;
comment on sequence DBA.DocumentSys is 'Gives every document, of whatever kind, its Sys.';

create type DBA.DocumentKey as (SiteID varchar(10), Sys integer);

-- The program refuses a database whose version is not its own. Version 4 marks the approval rows whose turn it is
-- (Due), which the workbench pages by.
create function DBA.SchemaVersion() returns integer
language sql immutable security definer set search_path from current
return 5;
