// Structured text macros: a call in the text, a loaded macro file (DATA\MACROS\<name>.MAC) and
// the table that keeps loaded macros for the life of a mission or of one parse.
#pragma once

#include "utils/BufferTexto.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ErrorMsb;
class ParserMsb;
class TokenizadorMsb;

struct ArgumentoMacro {
    std::string nombre;
    BufferTexto valor;
};

// One parsed call: MACRO name { argument value } ENDMACRO.
class LlamadaMacro {
public:
    // Reads the call at the tokenizer's position; 0 on success.
    int Parse(ParserMsb& parser, TokenizadorMsb& tokenizador, ErrorMsb& error);
    int ParseArgumento(ParserMsb& parser, TokenizadorMsb& tokenizador, ErrorMsb& error);
    // One raw value: a bracketed group copied verbatim, or a run of non-blank bytes.
    static int LeeValor(TokenizadorMsb& tokenizador, BufferTexto& valor);
    // The first argument of that name, ignoring letter case; null when absent.
    const ArgumentoMacro* FindArgumento(const char* nombre) const;
    void Free();

    const std::string& GetNombre() const { return nombre_; }

private:
    std::string nombre_;
    std::vector<ArgumentoMacro> argumentos_;
    bool parseado_ = false;
};

struct ParametroMacro {
    std::string nombre;
    std::string porDefecto;
    bool tieneDefecto = false;
};

class MacroMsb {
public:
    // Reads DATA\MACROS\<name>.MAC; 1 when the name is not a plain file name, the file cannot be
    // read or holds no "---".
    int Load(const char* nombre);
    // Loads from the file's text (the header, "---", the body).
    int LoadTexto(const char* nombre, const char* texto);
    // Writes the expanded body into the output; 0 on success, 1 on an error.
    int Expande(BufferTexto& salida, const LlamadaMacro& llamada) const;
    void Free();

    const std::string& GetNombre() const { return nombre_; }
    const std::string& GetCuerpo() const { return cuerpo_; }
    const std::vector<ParametroMacro>& GetParametros() const { return parametros_; }
    const ParametroMacro* FindParametro(const char* nombre) const;

private:
    std::string cuerpo_;
    std::string nombre_;
    std::vector<ParametroMacro> parametros_;
    bool cargado_ = false;
};

class TablaMacros {
public:
    TablaMacros() = default;
    ~TablaMacros() { Free(); }
    TablaMacros(const TablaMacros&) = delete;
    TablaMacros& operator=(const TablaMacros&) = delete;

    // The macro of that name (ignoring letter case), loaded and kept on first use; null when it
    // cannot be loaded (a failure is not remembered).
    MacroMsb* GetMacro(const char* nombre);
    // Frees every macro and marks the table ready.
    void Clear();
    void Free();
    bool IsListo() const { return listo_; }
    int32_t GetNumMacros() const { return int32_t(macros_.size()); }

private:
    bool listo_ = false;
    std::vector<std::unique_ptr<MacroMsb>> macros_;
};

// Names of macros and parameters compare without regard to ASCII letter case.
bool IgualesSinMayusculas(const char* a, const char* b);
// A macro name must stay inside the macro folder: not empty, no path separator, no "..".
bool IsNombreMacroValido(const char* nombre);
