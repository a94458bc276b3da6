// File streams: the abstract stream every data reader uses, the disk stream and the stream over an
// entry of a packed archive.
#pragma once

#include <cstdint>
#include <cstdio>

class ArchivoPck;

class Fichero {
public:
    // Seek origins of the program: 0 current position, 1 start, 2 end.
    enum { SEEK_ACTUAL = 0, SEEK_INICIO = 1, SEEK_FINAL = 2 };

    virtual ~Fichero() = default;
    virtual int32_t Read(void* buffer, int32_t bytes) = 0;
    virtual int32_t Write(const void*, int32_t) { return 0; }
    // Reads one line ending in CR LF, LF or CR (not stored), at most tamano - 1 characters.
    virtual void ReadLine(char* buffer, int32_t tamano) = 0;
    virtual int32_t WriteLine(const char*) { return 0; }
    virtual bool IsEOF() = 0;
    // Always 0.
    virtual int32_t Seek(int32_t desplazamiento, int origen) = 0;
    virtual int32_t Tell() = 0;
    virtual int32_t GetTamano() = 0;
    virtual std::FILE* GetHandle() { return nullptr; }
    // Returns the open flag as it was.
    virtual bool Close() {
        bool antes = abierto_;
        abierto_ = false;
        return antes;
    }
    bool IsAbierto() const { return abierto_; }

protected:
    // The line reading both streams share, one byte at a time through Read and Seek.
    void LeeLinea(char* buffer, int32_t tamano);

    bool abierto_ = false;
};

// A file on disk. Modes: 0 read, 1 write (created or truncated), 2 append. While the file
// manager's checksum is on, every byte read is folded into it.
class FicheroDisco : public Fichero {
public:
    ~FicheroDisco() override { Close(); }
    // 0 on success, 1 on failure. The path is a program path (see PlataformaRutaReal).
    int Open(const char* ruta, int modo);
    int32_t Read(void* buffer, int32_t bytes) override;
    int32_t Write(const void* buffer, int32_t bytes) override;
    void ReadLine(char* buffer, int32_t tamano) override;
    // Writes the text and CR LF; returns the bytes of the last write.
    int32_t WriteLine(const char* texto) override;
    // True only once a read has met the end of the file.
    bool IsEOF() override;
    int32_t Seek(int32_t desplazamiento, int origen) override;
    int32_t Tell() override;
    int32_t GetTamano() override;
    std::FILE* GetHandle() override { return f_; }
    bool Close() override;

private:
    std::FILE* f_ = nullptr;
};

// A read-only entry of a mounted archive: reads stay within the entry, writes are dropped.
class FicheroPck : public Fichero {
public:
    ~FicheroPck() override { Close(); }
    // Never fails; the mode is not checked.
    int Open(ArchivoPck* archivo, int32_t offset, int32_t tamano, int modo);
    int32_t Read(void* buffer, int32_t bytes) override;
    void ReadLine(char* buffer, int32_t tamano) override;
    // True exactly when the position is at the end of the entry.
    bool IsEOF() override { return posicion_ == tamano_; }
    // The position is clamped to the entry.
    int32_t Seek(int32_t desplazamiento, int origen) override;
    int32_t Tell() override { return posicion_; }
    int32_t GetTamano() override { return tamano_; }
    bool Close() override;

private:
    ArchivoPck* archivo_ = nullptr;
    int32_t offset_ = 0;
    int32_t posicion_ = 0;
    int32_t tamano_ = 0;
};

// Closes and deletes a stream handed out by the file manager; null is allowed.
void CloseFichero(Fichero* fichero);
