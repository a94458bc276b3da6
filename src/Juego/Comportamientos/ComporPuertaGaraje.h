// The garage door: a rolling shutter drawn as up to two 2D images that rises and lowers one pixel
// row per tick and, past half its travel, switches the automatic transfers of chosen floor
// polygons on or off.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEBitmap;
class GEBitmapRLE16;
class GEObjeto3D;
class GEObjetoEfecto;
class PoligonoSuelo;

// The clipping and two-class split of a composed shutter image, in 16.16 columns per row.
struct CorteGaraje {
    int32_t clipX = 0;
    int32_t pasoClip = 0;
    int32_t aliasX = 0;
    int32_t filaAlias = 0;
    int32_t pasoAlias = 0;
};

// Bytes a composed image of the source's size may need at worst: every cycle of four runs takes
// at least one pixel, so a row takes at most six bytes a pixel. -1 when not representable.
int64_t BytesComposicionGaraje(int32_t ancho, int32_t alto);
// Composes the 8-bit source displaced by desp rows into destino (already made with at least
// BytesComposicionGaraje bytes and the source's size): rows past the source are clear, the clip
// clears one side of each row and the split sorts the visible pixels into edge and solid runs.
// colores is a 256-entry row of 16-bit colours. 1 when the destination is too small.
int ComponeGaraje(GEBitmap& fuente, const uint16_t* colores, int32_t desp, const CorteGaraje& corte,
                  GEBitmapRLE16& destino, std::vector<uint8_t>& fila);

class ComporPuertaGaraje : public Compor {
public:
    static constexpr int32_t kTipo = 88;
    enum { ARRIBA = 0, ABAJO = 1, SUBIENDO = 2, BAJANDO = 3 };
    static constexpr int32_t kNumBitmaps = 2;
    static constexpr int32_t kNumHuecos = 4;
    static constexpr int32_t kLargoNombre = 32;
    // A saved polygon count above this is a damaged save.
    static constexpr int32_t kMaxSectores = 4096;

    struct BitmapGaraje {
        uint8_t enUso = 0;
        char nombre[kLargoNombre] = {};
        int32_t vista = -1;
        int32_t ultimoDesp = -1;
        CorteGaraje corte;
        GEBitmap* fuente = nullptr;
        std::unique_ptr<GEBitmapRLE16> compuesta;
    };

    ComporPuertaGaraje();
    ~ComporPuertaGaraje() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetEstado() const { return EstadoGaraje; }
    int32_t GetDesplazamiento() const { return Desplazamiento; }
    bool IsLevantada() const { return Levantada != 0; }
    uint32_t GetAngulo() const { return Angulo; }
    float GetLongitudVolumen() const { return LongitudVolumen; }
    float GetGrosor() const { return VOL_GROSOR; }
    const BitmapGaraje& GetBitmap(int i) const { return bitmaps[i]; }
    // The image a viewer shows (null when none).
    GEBitmap* GetHueco(int i) const { return i >= 0 && i < kNumHuecos ? huecos[i] : nullptr; }
    // The scene object that draws the slots (null while the scenario has no scene).
    GEObjeto3D* GetObjetoEscena() const { return objeto; }
    const std::vector<PoligonoSuelo*>& GetPoligonosTransfer() const { return PoligonosTransfer; }
    void SetPoligonosTransfer(std::vector<PoligonoSuelo*> l) { PoligonosTransfer = std::move(l); }

private:
    void ResetCampos();
    // The library, source images and composed images; 1 when the library or an image is missing.
    int CreaDibujo();
    void LiberaDibujo();
    // The scene object with the effect that shows the image slots, in the door's scenario.
    void CreaObjetoEscena();
    void AplicaTransfers();
    // Recomposes every used image whose displacement changed and sets the viewers' slots.
    void Recompone();
    bool SerializaBitmap(int grabar, StreamGrabacion* s, BitmapGaraje& b);
    bool SerializaBloque(int grabar, StreamGrabacion* s);

    DatosEspecificos datos;
    int32_t EstadoGaraje = ARRIBA;
    BitmapGaraje bitmaps[kNumBitmaps];
    char GRL[kLargoNombre] = {};
    int32_t IndiceEscenario = -1;
    uint32_t Angulo = 0;
    float VOL_POSINI[3] = {};
    float VOL_POSEND[3] = {};
    float LongitudVolumen = 0;
    float VOL_GROSOR = 5;
    float VOL_ALTURA = 0;
    int32_t Desplazamiento = 0;
    int32_t DESP_MIN_Y = 0;
    int32_t DESP_MAX_Y = 0;
    uint8_t Levantada = 0;
    std::vector<PoligonoSuelo*> PoligonosTransfer;

    GEBitmap* huecos[kNumHuecos] = {};
    std::vector<uint8_t> filaTrabajo;
    GEObjeto3D* objeto = nullptr;
    GEObjetoEfecto* efecto = nullptr;
    int32_t escenarioObjeto = -1;
};
