// Structured-text writer: builds MSB text in memory, one key per line, nesting shown by two-space
// indentation, lines ended by CR LF, numbers in the C locale's form.
#pragma once

#include <cstdint>
#include <string>

class EscritorMsb {
public:
    static constexpr int32_t kProfundidadMax = 255;

    // Empties the text and the nesting.
    void Init();
    void Free();
    // The text written so far; owned by the writer.
    const char* GetTexto() const { return texto_.c_str(); }
    int32_t GetLongitud() const { return int32_t(texto_.size()); }
    int32_t GetProfundidad() const { return profundidad_; }

    void BeginRegistro();
    // Kind 0 opens a record, 1 a list; any other kind writes only the name line.
    void BeginTag(const char* nombre, int tipo);
    void EndRegistro();
    void EndLista();
    // One value line; a null name writes the value alone (an element of a list).
    void WriteInt(int32_t valor, const char* nombre);
    void WriteFloat(float valor, const char* nombre);
    void WriteBool(bool valor, const char* nombre);
    void WriteTexto(const char* texto, const char* nombre);
    void Append(const char* datos, size_t n);

private:
    void Linea(const char* nombre, const char* valor);
    void Abre();
    void Cierra();

    std::string texto_;
    int32_t profundidad_ = 0;
};
