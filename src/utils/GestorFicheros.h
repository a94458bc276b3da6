// The file manager: every data file is opened here, from the disk below the data directory first
// and then from each mounted archive in mounting order, so a loose file overrides the archived one.
// It also keeps the running checksum of disk reads that networked players compare.
#pragma once

#include "utils/ArchivoPck.h"
#include "utils/Fichero.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Attribute words of GetAtributos.
constexpr uint32_t ATRIBUTOS_NO_EXISTE = 0xFFFFFFFFu;
constexpr uint32_t ATRIBUTO_SOLO_LECTURA = 0x01;
constexpr uint32_t ATRIBUTO_DIRECTORIO = 0x10;
constexpr uint32_t ATRIBUTO_NORMAL = 0x80;

class GestorFicheros {
public:
    GestorFicheros() = default;
    ~GestorFicheros() { Clear(); }
    GestorFicheros(const GestorFicheros&) = delete;
    GestorFicheros& operator=(const GestorFicheros&) = delete;

    // Unmounts every archive, takes the data directory (with its final separator) and clears the
    // checksum. 1 when the directory does not exist.
    int SetDirectorio(const char* dir);
    // Unmounts every archive and forgets the directory.
    void Clear();
    // Mounts an archive by full path after those already mounted. 1 when it cannot be opened or
    // its directory is bad; a bad archive is also reported on stderr and the notice line.
    int AddPck(const char* ruta);
    int32_t GetNumPcks() const { return int32_t(archivos_.size()); }

    // Opens a data file by its name below the data directory ("DATA\VAR.DAT", any case): the disk
    // first, then each archive. Modes: 0 read, 1 write, 2 append; an archive entry opened to write
    // drops what is written. Null when not found; give it back with CloseFichero.
    Fichero* Open(const char* nombre, int modo) const;
    // Where Open would read a data file from: the real path of the loose file or of the archive
    // that holds it, and where its bytes start and how many there are (UINT64_MAX for a loose file:
    // all of it). False when not found.
    bool Localiza(const char* nombre, std::string& rutaReal, uint64_t& inicio, uint64_t& tamano) const;
    // Opens a path as given (absolute, or from the current directory): no data directory, no
    // archives. Null on failure.
    static FicheroDisco* OpenDisco(const char* ruta, int modo);
    // True when the file exists on disk below the data directory.
    bool OpenDisco(const char* nombre) const;
    // Size of what Open would give for reading, or -1.
    int32_t GetTamano(const char* nombre) const;
    // Reads a whole data file (disk, then the archives). 0 on success.
    int LeeFicheroEntero(const char* nombre, std::vector<uint8_t>& datos) const;

    std::string GetRutaCompleta(const char* nombre) const { return directorio_ + (nombre ? nombre : ""); }
    // Data directory and name, cut to tamano - 1 characters and always terminated.
    void GetRutaCompleta(const char* nombre, char* buffer, int32_t tamano) const;
    // ATRIBUTOS_NO_EXISTE, or ATRIBUTO_DIRECTORIO / ATRIBUTO_SOLO_LECTURA, or ATRIBUTO_NORMAL.
    uint32_t GetAtributos(const char* nombre) const;
    // Makes the file writable before it is rewritten.
    void SetAtributos(const char* nombre) const;

    bool IsIniciado() const { return iniciado_; }
    const std::string& GetDirectorio() const { return directorio_; }

    // The checksum of disk reads: while checksumActivo is set every disk read is folded into A and
    // B. Its users (mission loading, the network game) set and read these directly;
    // checksumGuardado is where they park checksumActivo while they suspend it.
    int32_t checksumA = 0;
    int32_t checksumB = 0;
    bool checksumActivo = false;
    bool checksumGuardado = false;

private:
    bool iniciado_ = false;
    std::string directorio_;
    std::vector<std::unique_ptr<ArchivoPck>> archivos_;
};

// Size of a disk file by path, or -1.
int32_t GetTamanoFicheroDisco(const char* ruta);

extern GestorFicheros* g_GestorFicheros;
