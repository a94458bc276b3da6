// The software mixer behind the sound device: sound buffers in their own PCM format, played,
// looped, stopped and positioned, with volume and pan in hundredths of a decibel, frequency,
// status words and position notifications, mixed into 16-bit stereo at the output rate.
// It needs no audio device: the output's callback pulls frames from it, and tests render
// frames into memory. Every operation takes the mixer's lock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <span>
#include <vector>

struct FormatoPcm {
    int32_t frecuencia = 22050;
    int32_t bits = 16;
    int32_t canales = 2;

    int32_t BloqueAlineado() const { return canales * (bits / 8); }
    // 8 or 16 bits, one or two channels, a rate the mixer can play.
    bool Valido() const;
};

// Status words of a buffer.
enum : uint32_t {
    ESTADO_SONANDO = 0x1,
    ESTADO_PERDIDO = 0x2,
    ESTADO_LOOP = 0x4,
    ESTADO_HARDWARE = 0x8,
    ESTADO_SOFTWARE = 0x10,
    ESTADO_TERMINADO = 0x20,
};

constexpr int32_t kAtenuacionSilencio = -10000; // hundredths of a decibel
constexpr int32_t kPanIzquierda = -10000;
constexpr int32_t kPanDerecha = 10000;
constexpr int32_t kFrecuenciaMinima = 100;
constexpr int32_t kFrecuenciaMaxima = 100000;

class MezcladorAudio {
public:
    explicit MezcladorAudio(int32_t frecuenciaSalida);

    int32_t GetFrecuenciaSalida() const { return frecuenciaSalida_; }

    // A silent, stopped buffer of "tamano" bytes (at least one sample frame); 0 on failure.
    int32_t CreaBuffer(const FormatoPcm& formato, int32_t tamano);
    void LiberaBuffer(int32_t id);
    int32_t GetNumBuffers() const;

    bool Escribe(int32_t id, int32_t desplazamiento, const void* datos, int32_t bytes);
    bool Lee(int32_t id, int32_t desplazamiento, void* datos, int32_t bytes) const;
    int32_t GetTamano(int32_t id) const;

    // Play from the current position, once or looping; Stop keeps the position.
    bool Play(int32_t id, bool loop);
    bool Stop(int32_t id);
    // Byte positions, kept on sample frame boundaries.
    bool SetPosicion(int32_t id, int32_t byte);
    bool GetPosicion(int32_t id, int32_t& byte) const;
    // Attenuation -10000..0; pan -10000 (left only) .. 10000 (right only).
    bool SetVolumen(int32_t id, int32_t atenuacion);
    bool GetVolumen(int32_t id, int32_t& atenuacion) const;
    bool SetPan(int32_t id, int32_t pan);
    bool GetPan(int32_t id, int32_t& pan) const;
    // Playback rate in Hz, 100..100000.
    bool SetFrecuencia(int32_t id, int32_t hz);
    bool GetFrecuencia(int32_t id, int32_t& hz) const;
    bool GetEstado(int32_t id, uint32_t& estado) const;

    // Byte offsets whose sample frame, when played, signals the matching notification.
    bool SetNotificaciones(int32_t id, std::span<const int32_t> posiciones);
    bool SetNotificaciones(int32_t id, std::initializer_list<int32_t> posiciones) {
        return SetNotificaciones(id, std::span<const int32_t>(posiciones.begin(), posiciones.size()));
    }
    // True when that notification was signalled since it was last taken (auto-reset).
    bool TomaNotificacion(int32_t id, int32_t indice);

    // Attenuation of the whole mix (the primary buffer's volume).
    void SetVolumenMaestro(int32_t atenuacion);
    int32_t GetVolumenMaestro() const;

    // Mixes "frames" frames of interleaved 16-bit stereo, advancing every playing buffer.
    void Mezcla(int16_t* salida, int32_t frames);

    // Amplitude in 1/65536 of an attenuation in hundredths of a decibel.
    static int32_t GananciaQ16(int32_t atenuacion);

private:
    struct Buffer {
        FormatoPcm formato;
        std::vector<uint8_t> datos;
        int32_t frames = 0;
        bool sonando = false;
        bool loop = false;
        uint64_t posicion = 0;    // frames, 32.32 fixed point
        int64_t ultimoFrame = -1; // last frame played since the position was set
        int32_t volumen = 0;
        int32_t pan = 0;
        int32_t frecuencia = 0;
        int32_t gananciaIzq = 65536;
        int32_t gananciaDer = 65536;
        std::vector<int64_t> framesAviso;
        std::vector<uint8_t> avisos;
    };

    Buffer* Busca(int32_t id);
    const Buffer* Busca(int32_t id) const;
    static void CalculaGanancias(Buffer& b);
    void Muestra(const Buffer& b, int64_t frame, int32_t& izq, int32_t& der) const;
    void MarcaAvisos(Buffer& b, int64_t frame);

    mutable std::mutex cerrojo_;
    std::map<int32_t, Buffer> buffers_;
    // Buffers let go, kept with their memory for the next ones (a sound started in a running
    // game then allocates nothing).
    std::vector<std::map<int32_t, Buffer>::node_type> libres_;
    int32_t siguienteId_ = 1;
    int32_t frecuenciaSalida_;
    int32_t volumenMaestro_ = 0;
    std::vector<int64_t> acumulado_;
};
