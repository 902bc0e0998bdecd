#pragma once
// The resource table linked into an executable (see cmake/ModuleResources.cmake); the stand-in
// for the resource section of a Windows module. Not a Windows interface.

struct ModuleResource {
    const wchar_t* typeName; // string type such as L"G", or null for an integer type
    unsigned typeId;         // integer type (5 dialog, 3 icon, 14 icon group) when typeName is null
    unsigned id;             // integer resource name
    const unsigned char* begin;
    const unsigned char* end;
};

extern const ModuleResource moduleResources[];
extern const unsigned moduleResourceCount;
