// Packed archives: the directory tree of DATA.PCK read at mount time, look-up by path and
// positioned reads for the archive streams.
//
// The file is a tree of tables of 48-byte records {name[36], type, size, offset} (little-endian
// int32). Offset 0 holds the root record, whose offset gives the root table. Type 0 is a file
// (size and absolute offset of its bytes), 255 ends a table, anything else is a directory whose
// table starts at its offset. After a directory's table (and everything nested in it) the parent's
// next record is read from just after the directory's end record, so archives are laid out depth
// first.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class FicheroDisco;

struct EntradaPck {
    std::string nombre;
    int32_t offset = 0;
    int32_t tamano = 0;
    bool valida = false;
};

struct DirectorioPck {
    bool construido = false;
    std::vector<EntradaPck> ficheros;
    std::vector<DirectorioPck> subdirectorios;
    std::string nombre;
};

class ArchivoPck {
public:
    static constexpr int32_t kTamanoRegistro = 48;
    static constexpr int32_t kTamanoNombre = 36;
    static constexpr int32_t kTipoFichero = 0;
    static constexpr int32_t kTipoFin = 255;
    // Deeper directories could not be named within a path of 259 characters.
    static constexpr int kProfundidadMaxima = 128;

    ArchivoPck() = default;
    ~ArchivoPck() { Close(); }
    ArchivoPck(const ArchivoPck&) = delete;
    ArchivoPck& operator=(const ArchivoPck&) = delete;

    // 0 on success, 1 when the file cannot be opened or its directory is bad (GetError says why).
    // A file shorter than one record mounts with no entries.
    int Open(const char* ruta);
    void Close();
    // The entry of a path such as "DATA\FONTS\FONT.CFG" (names compared exactly), or null.
    const EntradaPck* Find(const char* ruta) const;
    // Reads n bytes at an absolute offset of the archive file; seeks only when needed.
    int32_t LeeEn(int32_t offset, void* buffer, int32_t n);
    // Writes the tree out as folders and files below a folder. 0 on success.
    int Extrae(const char* carpeta);

    bool IsMontado() const { return montado_; }
    // True when Open found the file (it may still have been refused).
    bool IsFicheroEncontrado() const { return encontrado_; }
    const DirectorioPck& GetRaiz() const { return raiz_; }
    const std::string& GetError() const { return error_; }
    // The path it was opened by.
    const std::string& GetRuta() const { return ruta_; }

private:
    struct Registro {
        std::string nombre;
        int32_t tipo = 0, tamano = 0, offset = 0;
    };
    bool LeeRegistro(int64_t pos, Registro& r);
    // Reads a table and everything below it; the position after its end record, or -1.
    int64_t LeeDirectorio(DirectorioPck& dir, int64_t offsetTabla, int profundidad, std::set<int64_t>& leidos);
    bool Falla(const std::string& motivo);
    int ExtraeDirectorio(const DirectorioPck& dir, const std::string& carpeta);

    DirectorioPck raiz_;
    FicheroDisco* fichero_ = nullptr;
    int32_t posicion_ = 0;
    int64_t tamanoFichero_ = 0;
    bool montado_ = false;
    bool encontrado_ = false;
    std::string error_;
    std::string ruta_;
};
