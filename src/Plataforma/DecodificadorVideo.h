// Video files decoded for the video stream: pictures scaled into 16-bit 5:6:5 frames and sound
// resampled to 16-bit stereo at a given rate, read one video frame at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class DecodificadorVideo {
public:
    DecodificadorVideo();
    ~DecodificadorVideo();
    DecodificadorVideo(const DecodificadorVideo&) = delete;
    DecodificadorVideo& operator=(const DecodificadorVideo&) = delete;

    // Opens a program path (see PlataformaRutaReal). Sound, when the file has it, is resampled to
    // 16-bit stereo at frecuenciaSonido (0: the sound is skipped). 0 on success, 1 on failure
    // (nothing held).
    int Abre(const char* rutaPrograma, int32_t frecuenciaSonido);
    void Cierra();
    bool IsAbierto() const;

    int32_t GetAncho() const { return ancho_; }
    int32_t GetAlto() const { return alto_; }
    bool HaySonido() const;

    // Decodes the next video frame into GetFrame. 0 frame ready, 1 end of the file, -1 failure.
    int Siguiente();
    // The current frame: ancho x alto pixels, rows packed.
    const uint16_t* GetFrame() const { return frame_.data(); }
    // Start of the current frame and its length, in milliseconds of the file.
    int64_t GetTiempoFrame() const { return tiempoFrame_; }
    int64_t GetDuracionFrame() const { return duracionFrame_; }
    // Back to the start of the file; the sound decoded so far is dropped. 0 on success.
    int Rebobina();

    // Sound decoded on the way and not taken yet, interleaved stereo samples.
    std::vector<int16_t>& GetSonido() { return sonido_; }

private:
    struct Estado;
    int RecibeVideo();
    void RecibeSonido();

    std::unique_ptr<Estado> e_;
    int32_t ancho_ = 0;
    int32_t alto_ = 0;
    std::vector<uint16_t> frame_;
    int64_t tiempoFrame_ = 0;
    int64_t duracionFrame_ = 40;
    std::vector<int16_t> sonido_;
};
