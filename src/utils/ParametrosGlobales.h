// Global parameters: game-wide tuning values read once from DATA\PARGLOBAL.DAT: fixed fields by
// section and key, the noise radii and the table of named parameters.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

enum TipoParametro : int32_t { PARAM_NINGUNO = -1, PARAM_INT = 0, PARAM_FLOAT = 1, PARAM_STR = 2, PARAM_BOOL = 3 };

struct ParametroNombrado {
    std::string nombre; // empty: the element was no triple, never found
    int32_t tipo = PARAM_NINGUNO;
    int32_t valorInt = 0;
    float valorFloat = 0.0f;
    bool valorBool = false;
    std::string texto;
};

struct RadioRuido {
    uint32_t codigo = 0; // four-character noise code, first character highest
    int32_t valor = 0;
};

class ParametrosGlobales {
public:
    static constexpr size_t kMaxTexto = 255;

    // Frees the tables, clears every field and loads "DATA\" followed by the name.
    int Reload(const char* nombre = "PARGLOBAL.DAT");
    // Reads a file; 0 also when it is missing or unparsable (every field then stays 0).
    int Load(const char* ruta);
    void Free();
    bool IsCargado() const { return cargado; }

    // The index of the first named parameter with the name (any letter case), or -1.
    int32_t FindParametro(const char* nombre) const;
    const ParametroNombrado* GetParametro(int32_t indice) const;
    const std::vector<ParametroNombrado>& GetParametros() const { return parametros_; }
    // A named parameter's value; the default when the name is absent or of another type.
    int32_t GetParametroInt(const char* nombre, int32_t porDefecto) const;
    float GetParametroFloat(const char* nombre, float porDefecto) const;
    bool GetParametroBool(const char* nombre, bool porDefecto) const;
    const char* GetParametroCadena(const char* nombre, const char* porDefecto) const;
    // A fixed field by its section and key (0 when the file left it out); other keys are looked
    // up as named integer parameters, and the default comes back when there is none.
    int32_t GetInt(const char* seccion, const char* clave, int32_t porDefecto) const;

    // Names on standard error, once per load, a parameter the data lacks and the value used instead.
    // The typed getters do it themselves; callers of FindParametro call it on a miss.
    void AvisaAusente(const char* nombre, const std::string& porDefecto) const;

    const std::vector<RadioRuido>& GetRadiosRuido() const { return radios_; }

    // Fixed fields, read directly by their subsystems.
    int32_t ticksColchonRedLocal = 0;
    int32_t ticksColchonRedRemota = 0;
    bool esquivarPeatones = false;
    bool teatrillo = false;
    bool alemanesEscanean = false;
    bool armaVirtual = false;
    bool uniformeVirtual = false;
    bool aCubierto = false;
    int32_t timerLanzarRollingDemo = 0;
    bool interfazConsolas = false;
    int32_t pistolaTicksRecargando = 0;
    int32_t rifleTicksRecargando = 0;
    int32_t pistolaTicksApuntarCorto = 0;
    int32_t pistolaTicksApuntarMedio = 0;
    int32_t pistolaTicksApuntarLargo = 0;
    int32_t rifleTicksApuntarCorto = 0;
    int32_t rifleTicksApuntarMedio = 0;
    int32_t rifleTicksApuntarLargo = 0;
    bool scrollEnMargenes = false;
    bool cargado = false;

private:
    void Limpia();
    const ParametroNombrado* Busca(const char* nombre, const std::string& porDefecto) const;

    std::vector<RadioRuido> radios_;
    std::vector<ParametroNombrado> parametros_;
    mutable std::set<std::string> avisados_;
};

extern ParametrosGlobales* g_ParametrosGlobales;
