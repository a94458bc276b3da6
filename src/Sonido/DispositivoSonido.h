// The sound device: one buffer per playing sound on the platform mixer, the conversion of the
// game's linear volumes and pans into hundredths of a decibel, and the notifications that tell
// the sound managers which buffers reached their points, polled once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MezcladorAudio;
class SalidaAudio;
class GEAreaDibujo;
struct SonidoCargado;
struct FormatoSonido;

// A factor 0..1 as an attenuation in hundredths of a decibel (-10000 below 0.01).
int32_t ConvierteVolumen(float factor);
// An attenuation back to a factor, 2^(A/1000).
float ConvierteAtenuacion(int32_t atenuacion);
// A pan -1..1 (positive to the right) as -10000..10000.
int32_t ConviertePan(float pan);

struct BufferSonido {
    bool loop = false;
    const SonidoCargado* sonido = nullptr; // static buffers only
    int32_t clave = 0;                     // the manager's play handle
    int32_t id = 0;                        // the mixer's buffer
    int32_t tamano = 0;
    int32_t longitud = 0;         // static: bytes of the sound's first copy
    int32_t inicioLoop = 0;       // static: loop start, 0 when none
    int32_t frecuencia = 0;       // the sound's own rate
    std::vector<uint8_t> bloqueo; // stream: the copy handed out while locked
};

class DispositivoSonido {
public:
    DispositivoSonido();
    ~DispositivoSonido();

    // Opens the audio output at the given format; non-zero when there is none (the game then
    // runs silent and every operation does nothing).
    int Init(int32_t frecuencia, int32_t bits, int32_t canales);
    // The same without an audio output: the mixer only renders when asked (tests, tools).
    int InitSinSalida(int32_t frecuencia, int32_t bits, int32_t canales);
    void Libera();
    bool IsInicializado() const { return inicializado_; }

    BufferSonido* CreaBuffer(int32_t canal, const SonidoCargado* sonido, int32_t clave, float volumen, float pan,
                             float frecuencia, bool loop, int32_t inicio);
    // "datos" holds the first half of the buffer.
    BufferSonido* CreaBufferStream(const FormatoSonido& formato, const void* datos, int32_t tamano, int32_t clave,
                                   float volumen);
    void StopBuffer(BufferSonido* b);
    void StopBufferStream(BufferSonido* b);
    void PausaBuffer(BufferSonido* b);
    void ReanudaBuffer(BufferSonido* b);
    void SetVolumenBuffer(BufferSonido* b, float factor);
    void SetPanBuffer(BufferSonido* b, float pan);
    void SetFrecuenciaBuffer(BufferSonido* b, float factor);
    void SetPosicionBuffer(BufferSonido* b, int32_t posicion);
    int32_t GetPosicionBuffer(const BufferSonido* b) const;
    float GetVolumenBuffer(const BufferSonido* b) const;

    // Handles of the static buffers whose notification fired; also makes the loop-point jumps.
    void GetTerminados(std::vector<int32_t>& claves);
    // Handles of the stream buffers whose notification at 0, at the middle or at the end of
    // the data fired.
    void GetEventosStream(std::vector<int32_t> (&listas)[3]);
    uint8_t* BloqueaBufferStream(BufferSonido* b);
    void DesbloqueaBufferStream(BufferSonido* b);

    // Master volume.
    void SetVolumen(float factor);
    float GetVolumen() const;
    void GetEstadoBuffer(char* texto, int32_t tamano, const BufferSonido* b) const;

    int32_t GetNumBuffersStatic() const { return int32_t(buffersStatic_.size()); }
    int32_t GetNumBuffersStream() const { return int32_t(buffersStream_.size()); }
    int32_t GetFrecuencia() const { return frecuencia_; }
    // The mixer (null when not initialised): renders frames and reads buffers back.
    MezcladorAudio* GetMezclador() const { return mezclador_.get(); }
    // The developer page: the format and volume, then each buffer's state.
    std::vector<std::string> GetLineasEstado() const;

private:
    int Inicia(int32_t frecuencia, int32_t bits, int32_t canales, bool conSalida);
    bool Quita(std::vector<std::unique_ptr<BufferSonido>>& lista, BufferSonido* b);
    // A cleared record, one let go before when there is one.
    std::unique_ptr<BufferSonido> TomaBuffer();

    bool inicializado_ = false;
    std::unique_ptr<MezcladorAudio> mezclador_;
    std::unique_ptr<SalidaAudio> salida_;
    std::vector<std::unique_ptr<BufferSonido>> buffersStatic_;
    std::vector<std::unique_ptr<BufferSonido>> buffersStream_;
    std::vector<std::unique_ptr<BufferSonido>> libres_;
    int32_t frecuencia_ = 0;
    int32_t bits_ = 0;
    int32_t canales_ = 0;
    int32_t lineaEstado_ = 0;
};

extern DispositivoSonido* g_DispositivoSonido;
