// The disk stream.
#include "utils/Fichero.h"

#include "Plataforma/Rutas.h"

#include <cstring>

int FicheroDisco::Open(const char* ruta, int modo) {
    Close();
    static const char* const kModos[] = {"rb", "wb", "ab"};
    if (modo < 0 || modo > 2 || !ruta) return 1;
    f_ = std::fopen(PlataformaRutaReal(ruta).c_str(), kModos[modo]);
    if (!f_) return 1;
    abierto_ = true;
    return 0;
}

int32_t FicheroDisco::Read(void* buffer, int32_t bytes) {
    if (!f_ || bytes <= 0) return 0;
    return int32_t(std::fread(buffer, 1, size_t(bytes), f_));
}

int32_t FicheroDisco::Write(const void* buffer, int32_t bytes) {
    if (!f_ || bytes < 0) return 0;
    return std::fwrite(buffer, 1, size_t(bytes), f_) == size_t(bytes) ? bytes : 0;
}

void FicheroDisco::ReadLine(char* buffer, int32_t tamano) {
    if (tamano > 1) buffer[0] = 0;
    if (!f_ || tamano <= 0) return;
    int32_t n = 0;
    for (;;) {
        int c = std::fgetc(f_);
        if (c == EOF || c == '\n') break;
        if (c == '\r') {
            int s = std::fgetc(f_);
            if (s != '\n' && s != EOF) std::fseek(f_, -1, SEEK_CUR);
            break;
        }
        buffer[n++] = char(c);
        if (n >= tamano - 1) break;
    }
    buffer[n] = 0;
}

int32_t FicheroDisco::WriteLine(const char* texto) {
    return Write(texto, int32_t(std::strlen(texto)));
}

bool FicheroDisco::IsEOF() { return !f_ || std::feof(f_) != 0; }

int32_t FicheroDisco::Seek(int32_t desplazamiento, int origen) {
    if (!f_) return 0;
    int o = origen == SEEK_INICIO ? SEEK_SET : (origen == SEEK_FINAL ? SEEK_END : SEEK_CUR);
    std::fseek(f_, desplazamiento, o);
    return 0;
}

int32_t FicheroDisco::Tell() { return f_ ? int32_t(std::ftell(f_)) : 0; }

int32_t FicheroDisco::GetTamano() {
    if (!f_) return 0;
    long pos = std::ftell(f_);
    std::fseek(f_, 0, SEEK_END);
    long t = std::ftell(f_);
    std::fseek(f_, pos, SEEK_SET);
    return int32_t(t);
}

bool FicheroDisco::Close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    return Fichero::Close();
}

void CloseFichero(Fichero* fichero) {
    if (!fichero) return;
    fichero->Close();
    delete fichero;
}
