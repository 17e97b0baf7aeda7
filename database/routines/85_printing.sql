-- The print buttons.

-- A button's caption; empty for an unknown report id.
create function DBA.QZ_LabelReportID(p_ReportID text) returns text
language sql stable security definer set search_path from current
return coalesce((select Caption from DBA.QZ_PRINTBUTTONREPORTFILE where ReportID = p_ReportID), '');

-- A button's report file; empty for an unknown report id.
create function DBA.QZ_CallReportID(p_ReportID text) returns text
language sql stable security definer set search_path from current
return coalesce((select ReportFile from DBA.QZ_PRINTBUTTONREPORTFILE where ReportID = p_ReportID), '');

-- The print mode for a report id, a document number and its kind: the one asked for, since the windows' rights already
-- say who may print. Mode 2 prints and marks the document, 3 prints without marking, any other only previews.
create function DBA.QZ_PermissionReportID(text, text, text, p_Mode integer) returns integer
language sql immutable security definer set search_path from current
return p_Mode;

-- Marks a document of kind IN, MFH or MFM as printed, for a login who may print or reprint it. Labels, of kind None,
-- keep no such mark.
create function DBA.QZ_MarkPrinted(p_Kind text, p_SiteID text, p_Sys integer) returns void
language plpgsql security definer set search_path from current as $$
begin
    if p_Kind in ('IN', 'MFH', 'MFM') then
        perform LockDocument(p_Kind, p_SiteID, p_Sys);
        perform RequireRight('QZ_MarkPrinted', coalesce(DocumentRightsKind(p_Kind, p_SiteID, p_Sys), ''));
        execute format('update %s set Printed = 1 where %s', HeaderTable(p_Kind), KeyCondition(p_Kind))
            using p_SiteID, p_Sys;
    end if;
end
$$;
