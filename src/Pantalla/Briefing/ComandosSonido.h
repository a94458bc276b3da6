// The briefing commands that play voices and music, show a picture, fade the screen and play
// videos.
#pragma once

#include "Pantalla/Briefing/ReproductorBriefing.h"

#include <cstdint>
#include <memory>
#include <string>

class GEBitmap;
class GELibreriaGrafica;
class GEVideoStream;

// The longest voice path (speaker folder and file), video file name and picture path.
constexpr int32_t kMaxRutaVoz = 259;
constexpr int32_t kMaxNombreVideo = 248;

class CBVoz : public ComandoEnCurso {
public:
    explicit CBVoz(int32_t c) : ComandoEnCurso(c) {}
    ~CBVoz() override { CBVoz::Libera(); }
    void Libera() override;
    void Comienza() override;
    void Actualiza() override;
    void AlQuitar() override;
    void Pausa() override;
    void Reanuda() override;

    int32_t stream = 0; // a stream handle, or a stream id of the world's sound on channel 6
    std::string ruta;
    int32_t cara = kSinCara, secuenciaHabla = -1, secuenciaMantener = -1, ticksMantener = 20;
    bool tieneCara = false;

protected:
    int LeeTags(const NodoMsb& p) override;

private:
    void ParaStream();
};

class CBFundidoMusica : public ComandoEnCurso {
public:
    CBFundidoMusica() : ComandoEnCurso(7) {}
    void Comienza() override;
    void Actualiza() override;

    float volumen = 0.0f;
    CBVoz* musica = nullptr;
};

class CBImagen : public ComandoEnCurso {
public:
    CBImagen();
    ~CBImagen() override;
    void Libera() override;
    void Comienza() override;
    void DrawEnCurso(GEAreaDibujo& area) override;
    void AlQuitar() override { LiberaImagen(); }

    std::unique_ptr<GELibreriaGrafica> libreria;
    GEBitmap* imagen = nullptr;
    std::string lib, bmp;
    bool dirMision = false;

protected:
    int LeeTags(const NodoMsb& p) override;

private:
    void LiberaImagen();
};

class CBFundido : public ComandoEnCurso {
public:
    CBFundido() : ComandoEnCurso(21) {}
    void Comienza() override;
    void Actualiza() override;
    void DrawEnCurso(GEAreaDibujo& area) override;
    // The factor drawn now (0 to 1).
    float GetFactor() const;
    uint32_t GetColor() const;

    float inicio = 0.0f, fin = 1.0f;
    int32_t ticks = 30, contador = 0;
    int32_t rgb[3] = {};
    bool mantener = false;

protected:
    int LeeTags(const NodoMsb& p) override;
};

// The file and window of a video.
struct ParametrosVideo {
    std::string fichero;
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
    bool conTamano = false;
};
// Reads "FILE", "POS" and "TAM"; non-zero when "FILE" is missing or refused or a list has another
// length than 2.
int LeeParametrosVideo(const NodoMsb& p, ParametrosVideo& v);
// Opens DATA\WOFIP\ + the file in its window; null when it cannot be opened.
std::unique_ptr<GEVideoStream> AbreVideoBriefing(const ParametrosVideo& v);

class CBVideo : public ComandoEnCurso {
public:
    CBVideo();
    ~CBVideo() override;
    void Libera() override;
    void Comienza() override;
    void Actualiza() override;
    void DrawEnCurso(GEAreaDibujo& area) override;
    void AlQuitar() override;

    std::unique_ptr<GEVideoStream> video;
    ParametrosVideo parametros;
    bool precargado = false;
    int32_t framesDibujados = 0;

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBPrecargaVideo : public ComandoBriefing {
public:
    void Comienza() override;
    ParametrosVideo parametros;

protected:
    int LeeTags(const NodoMsb& p) override;
};
