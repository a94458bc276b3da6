// The stream sound manager: long WAV files (music, speech) played from disk through a buffer of
// about two seconds refilled half by half, looping from the file's loop point when asked.
#pragma once

#include "Sonido/FicheroWAV.h"

#include <cstdint>
#include <string>
#include <vector>

class DispositivoSonido;
class GestorDatosSonido;
struct BufferSonido;

struct CanalStream {
    bool activo = false;
    bool loop = false;
    bool pausado = false;
    BufferSonido* buffer = nullptr;
    int32_t clave = 0;
    int32_t leido = 0;    // offset in the sample data of the next byte to read
    int32_t mitad = 0;    // bytes in one half of the buffer
    int32_t longitud = 0; // playable bytes
    uint8_t relleno = 0;  // silence
    int32_t inicioLoop = 0;
    int32_t bytesSegundo = 0; // of the file's format
    char nombre[36] = {};
    FicheroWAV fichero;
};

class GestorSonidosStream {
public:
    enum { FLAG_LOOP = 1 };

    // Told each time a stream starts ("SUENA"), is stopped ("PARA"), pauses ("PAUSA") or goes on
    // ("SIGUE"), with its file name. Playing out (a matter of the device's clock) and the stack
    // pause are not told.
    static inline void (*s_Aviso)(const char* accion, const char* nombre) = nullptr;

    GestorSonidosStream() = default;
    ~GestorSonidosStream() { Libera(); }

    int Init(DispositivoSonido* dispositivo, GestorDatosSonido* datos, int32_t numCanales);
    void Libera();

    // A play handle, or 0. The name is relative to the streams folder.
    int32_t Play(const char* nombre, int32_t flags, float volumen, int32_t inicio);
    void Stop(int32_t handle);
    void Pausa(int32_t handle);
    void Reanuda(int32_t handle);
    void SetVolumen(int32_t handle, float volumen);
    void SetVolumenPorNombre(const char* nombre, float volumen);
    bool IsSonando(int32_t handle) const;
    // The file's offset within its sample data; -1 when the handle is not playing.
    int32_t GetPosicionLectura(int32_t handle);
    void Update();
    void PausaTodos();
    void ReanudaTodos();
    int32_t StopActivos();
    void StopTodos();
    void AplicaVolumen();

    const CanalStream* GetCanal(int32_t handle) const;
    int32_t GetLecturas() const { return lecturas_; }
    int32_t GetNumPausas() const { return int32_t(pilaPausas_.size()); }
    // The developer page: the counts, then each open channel.
    std::vector<std::string> GetLineasEstado() const;
    // Bytes in one half: about one second of the format, in whole kilobytes.
    static int32_t TamanoMitad(const FormatoSonido& formato);
    // Fills one half from the channel's file by the refill rule and advances its offset.
    void RellenaMitad(CanalStream& c, uint8_t* destino);

private:
    CanalStream* Busca(int32_t handle);
    // "avisa" false: the stream played out.
    void Cierra(CanalStream& c, bool avisa = true);
    void Refresca(int32_t handle, int32_t mitadDestino);

    bool inicializado_ = false;
    std::vector<CanalStream> canales_;
    int32_t lineaEstado_ = 0;
    int32_t contador_ = 1;
    int32_t lecturas_ = 0;
    std::vector<std::vector<CanalStream>> pilaPausas_;
    // The device's notifications of one update (past 0, past the middle, played out), kept.
    std::vector<int32_t> eventos_[3];
    GestorDatosSonido* datos_ = nullptr;
    DispositivoSonido* dispositivo_ = nullptr;
};

extern GestorSonidosStream* g_GestorSonidosStream;
