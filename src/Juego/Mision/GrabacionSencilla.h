// The mission's simple save: a CRC-32 of the payload, then the payload as one raw DEFLATE stream.
// The payload holds the mission's name and directory, the main viewer's camera and where every
// character stands; a load reloads the mission from its file and puts the characters back.
#pragma once

#include "Juego/Bichos/Bicho.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Mundo;

// What the simple save asks of the game screen.
struct EnlaceGrabacionSencilla {
    virtual ~EnlaceGrabacionSencilla() = default;
    // Whether a mission name or directory may be loaded.
    virtual bool IsNombreMisionValido(const char* texto) = 0;
    // 0 when the mission was loaded.
    virtual int LoadMision(const char* directorio, const char* nombre) = 0;
    // The main viewer's camera block (at most 255 bytes), empty without a main viewer.
    virtual std::vector<uint8_t> GetCamara() = 0;
    // Re-aims the main viewer with a block of kTamanoCamara bytes.
    virtual void SetCamara(const uint8_t* datos, size_t n) = 0;
    // Around a save, whether it is written or not: the cursor hidden and the progress screen in
    // its saving mode, then the screen gone and the cursor back.
    virtual void EmpiezaGrabacion() {}
    virtual void TerminaGrabacion() {}
};

// A payload as read, checked whole before anything is changed.
struct ContenidoGrabacionSencilla {
    struct Registro {
        std::string nombre;
        Bicho::PosAngulo pos;
    };
    std::string nombre, directorio;
    // Empty when the file had none or a block of another size.
    std::vector<uint8_t> camara;
    std::vector<Registro> bichos;
};

class GrabacionSencilla {
public:
    static constexpr size_t kLargoNombre = 260;
    static constexpr size_t kLargoToken = 32;
    static constexpr size_t kTamanoCamara = 28;
    static constexpr size_t kTamanoPosicion = 20;
    // The payload before the camera block: format byte, name, directory, camera length.
    static constexpr size_t kCabecera = 522;
    // The largest payload read back: far above what any world writes, it stops a file that
    // inflates without end.
    static constexpr size_t kMaxPayload = 16u << 20;

    void Init() { activa = 0; }
    void Activa() { activa = 1; }
    void Clear() { activa = 0; }
    // The mission whose name and directory a save writes.
    void SetMision(const char* directorio, const char* nombre);

    // 0 when written; 1 when the file cannot be written (said on standard error with the step
    // that failed and the system's reason, also in "error"; the old file stays as it was).
    int Save(const char* fichero, EnlaceGrabacionSencilla& enlace, const Mundo* mundo,
             std::string* error = nullptr) const;
    // 1 when the file cannot be opened or is refused (named on standard error with the reason, in
    // "error", nothing changed); otherwise the mission reload's result, 0 on success.
    int Load(const char* fichero, EnlaceGrabacionSencilla& enlace, std::string* error = nullptr);

    // The payload for this mission, the camera block and the world's characters in list order, as
    // the list stands with its queued additions and removals applied.
    std::vector<uint8_t> CreaPayload(const std::vector<uint8_t>& camara, const Mundo* mundo) const;
    // The file's bytes: the payload's CRC-32 (little-endian), then its raw DEFLATE at level 6.
    static std::vector<uint8_t> Empaqueta(const std::vector<uint8_t>& payload);
    // The payload of a file whose CRC matches and that ends with its stream; false with the
    // reason otherwise.
    static bool Desempaqueta(const uint8_t* datos, size_t tamano, std::vector<uint8_t>& payload, std::string& error);
    // Checks and splits a payload; "nombreValido" judges the mission name and directory.
    static bool LeePayload(const std::vector<uint8_t>& payload, bool (*nombreValido)(const char*),
                           ContenidoGrabacionSencilla& contenido, std::string& error);

    uint8_t activa = 0;
    char nombreMision[kLargoNombre] = {};
    char directorioMision[kLargoNombre] = {};
};
