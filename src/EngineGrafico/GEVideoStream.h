// A video file (picture and sound) played into a surface: the back buffer, the last presented
// picture or a given surface. The owner calls Update once per drawn frame and watches IsTerminado.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <cstdint>
#include <memory>

class DecodificadorVideo;
class GEDispositivoVideo;

class GEVideoStream {
public:
    // Flags of Abre.
    enum : uint32_t {
        FLAG_LOOP = 1,
        FLAG_FRENTE = 4,  // without a target: the presented picture instead of the back buffer
        FLAG_LIMITE = 16, // the destination is cut to the video's own size
    };
    static constexpr int32_t kMaxRuta = 260;

    GEVideoStream();
    ~GEVideoStream();
    GEVideoStream(const GEVideoStream&) = delete;
    GEVideoStream& operator=(const GEVideoStream&) = delete;

    // Opens a data file name ("DATA\WOFIP\X.pop"): below the data folder, else below the CD
    // folder, never from the archives. 0 on success; 1 leaves the object closed.
    int Abre(GEDispositivoVideo* dispositivo, const char* nombre, GESuperficieMemoria* destino,
             const GERectangulo* rect, uint32_t flags);
    // Shows the frame due on the stream's clock; does nothing once ended.
    void Update();
    int Pausa();
    void Cierra();
    void Rebobina();
    void SetRectDestino(const GERectangulo* rect);
    void Reset();
    // Where the frame goes in the target.
    GERectangulo GetRectDestino() const;

    bool IsAbierto() const { return abierto_; }
    bool IsTerminado() const { return terminado_; }
    bool IsPausado() const { return pausado_; }
    int32_t GetAnchoVideo() const;
    int32_t GetAltoVideo() const;
    const char* GetNombre() const { return nombre_; }

private:
    GESuperficieMemoria* GetDestino();
    int64_t Tiempo() const;
    int Copia();
    void ActualizaSonido();
    void ParaSonido();

    bool abierto_ = false;
    bool loop_ = false;
    bool limite_ = false;
    bool terminado_ = false;
    bool pausado_ = false;
    bool destinoFrente_ = false;
    bool hayRect_ = false;
    bool hayFrame_ = false;
    std::unique_ptr<DecodificadorVideo> decodificador_;
    GESuperficieMemoria frame_;
    GERectangulo rectDestino_;
    GEDispositivoVideo* dispositivo_ = nullptr;
    GESuperficieMemoria* destino_ = nullptr;
    char nombre_[kMaxRuta] = {};
    // The stream clock: counter at stream time 0, and the counter when it was paused.
    int64_t inicio_ = 0;
    int64_t momentoPausa_ = 0;
    // Sound: a looping mixer buffer written ahead of its play position, positions in frames.
    int32_t idSonido_ = 0;
    int32_t framesSonido_ = 0;
    int64_t escrito_ = 0;
    int64_t tocado_ = 0;
    int32_t ultimaPosicion_ = 0;
};
