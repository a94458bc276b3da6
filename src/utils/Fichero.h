// File streams: the abstract stream every data reader uses, and the disk stream.
#pragma once

#include <cstdint>
#include <cstdio>

class Fichero {
public:
    // Seek origins of the program: 0 current position, 1 start, 2 end.
    enum { SEEK_ACTUAL = 0, SEEK_INICIO = 1, SEEK_FINAL = 2 };

    virtual ~Fichero() = default;
    virtual int32_t Read(void* buffer, int32_t bytes) = 0;
    virtual int32_t Write(const void*, int32_t) { return 0; }
    virtual void ReadLine(char* buffer, int32_t tamano) = 0;
    virtual int32_t WriteLine(const char*) { return 0; }
    virtual bool IsEOF() = 0;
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

protected:
    bool abierto_ = false;
};

// A file on disk. Modes: 0 read, 1 write (created or truncated), 2 append.
class FicheroDisco : public Fichero {
public:
    ~FicheroDisco() override { Close(); }
    // 0 on success, 1 on failure. The path is a program path (see PlataformaRutaReal).
    int Open(const char* ruta, int modo);
    int32_t Read(void* buffer, int32_t bytes) override;
    int32_t Write(const void* buffer, int32_t bytes) override;
    void ReadLine(char* buffer, int32_t tamano) override;
    int32_t WriteLine(const char* texto) override;
    bool IsEOF() override;
    int32_t Seek(int32_t desplazamiento, int origen) override;
    int32_t Tell() override;
    int32_t GetTamano() override;
    std::FILE* GetHandle() override { return f_; }
    bool Close() override;

private:
    std::FILE* f_ = nullptr;
};

// Closes and deletes a stream handed out by the file manager; null is allowed.
void CloseFichero(Fichero* fichero);
