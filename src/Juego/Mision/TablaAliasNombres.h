// The speakers' voice folders: a fixed table of speaker names, looked up without regard to case.
#pragma once

class TablaAliasNombres {
public:
    // The folder of a speaker ("ESA\COMANDO\"); an empty text for an unknown or null name.
    static const char* Find(const char* clave);
};
