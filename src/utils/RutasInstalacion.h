// Install paths: the install and CD folders (with a final backslash) and the extra mission list.
#pragma once

#include <cstddef>

class RutasInstalacion {
public:
    RutasInstalacion() = default;
    ~RutasInstalacion() { Free(); }
    RutasInstalacion(const RutasInstalacion&) = delete;
    RutasInstalacion& operator=(const RutasInstalacion&) = delete;

    // The current directory for both folders, then the settings that stand for the registry.
    int Load();
    void Free();
    // Applies one named setting ("ExtraMision", "DirCd", "DirIns"; case ignored).
    void SetValor(const char* nombre, const char* texto);

    const char* GetDirInstalacion() const { return dirInstalacion_ ? dirInstalacion_ : ""; }
    const char* GetDirCd() const { return dirCd_ ? dirCd_ : ""; }
    const char* GetExtraMision() const { return extraMision_; }

private:
    void LeeRegistro();

    bool iniciado_ = false;
    char* extraMision_ = nullptr;
    char* dirCd_ = nullptr;
    char* dirInstalacion_ = nullptr;
};

extern RutasInstalacion* g_RutasInstalacion;

// A name from data that is joined under a data folder stays inside it: not rooted, no drive, no "..",
// at most maxLongitud characters. Null fails; an empty name passes (callers that need one check).
bool NombreRelativoSeguro(const char* nombre, size_t maxLongitud);
// A heap copy (AllocMemoria) of the text with a separator appended when it does not end in one.
char* AddBarraFinal(const char* texto);
// A heap copy (AllocMemoria) of a text; FreeMemoria releases it.
char* DuplicaCadena(const char* texto);
