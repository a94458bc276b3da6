// Typed variables: a flat table of named tuning values (float, int, bool, text) with their
// ranges, read from and written back to DATA\VAR.DAT in its fixed column format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TipoVariable : int32_t { VAR_FLOAT = 0, VAR_INT = 1, VAR_BOOL = 2, VAR_CADENA = 3 };

struct VariableTipada {
    std::string nombre;
    int32_t tipo = VAR_INT;
    float valorFloat = 0.0f, minFloat = 0.0f, maxFloat = 0.0f;
    int32_t valorInt = 0, minInt = 0, maxInt = 0;
    bool valorBool = false;
    std::string cadena;
};

class VariablesTipadas {
public:
    static constexpr size_t kMaxLinea = 511;

    // Reads the file (through the file manager); 0 also when it cannot be opened (the table is
    // then empty). The path is kept for Save.
    int Load(const char* ruta);
    // Reads the lines of a text in memory.
    void LoadTexto(const char* datos, size_t tamano);
    // Writes the table back to the path it was loaded from; 0 on success. A read-only or
    // unwritable file is reported in a message box and left as it was.
    int Save();
    // The file's text as Save writes it.
    std::string Texto() const { return Texto(variables_); }
    static std::string Texto(const std::vector<VariableTipada>& variables);
    void Free();

    // The first variable with the name (any letter case), changed in place by the developers'
    // dialog; null when absent.
    VariableTipada* FindVariable(const char* nombre);
    const std::vector<VariableTipada>& GetVariables() const { return variables_; }
    bool IsCargada() const { return cargada_; }
    const std::string& GetRuta() const { return ruta_; }

private:
    bool cargada_ = false;
    std::string ruta_;
    std::vector<VariableTipada> variables_;
};

// The global table, created by LoadVariables (1 only when it cannot be allocated).
int LoadVariables(const char* ruta);
int FreeVariables();
VariablesTipadas* GetVariablesTipadas();
// Values of the global table. A missing name gives -1 (-1.0, false, null); no table gives 0
// (0.0, false, null); a variable of another type counts as missing.
int32_t GetVariableInt(const char* nombre);
float GetVariableFloat(const char* nombre);
bool GetVariableBool(const char* nombre);
const char* GetVariableCadena(const char* nombre);
