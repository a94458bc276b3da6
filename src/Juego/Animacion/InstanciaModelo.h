// The per-animator state of a 3D model: its controller, binder and every look property set on it,
// kept so that a loaded game can rebuild the controller; and an overlay animation on top.
#pragma once

#include "Juego/Animacion/DefinicionAnimacion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ControladorModelo;
class Escenario;
class FiltroModelo3d;
class Representacion;
class StreamGrabacion;

// Bits of the properties set on an instance.
enum : uint32_t {
    INST_GEOMETRIA = 0x1,
    INST_ALIAS = 0x2,
    INST_CORPULENCIA = 0x4,
    INST_MASCARA = 0x8,
    INST_DIRECCION_SOMBRA = 0x20,
    INST_COLOR_SOMBRA = 0x40,
    INST_PAR_FLOAT = 0x80,
    INST_CAJA = 0x100,
    INST_RESALTE = 0x200,
};

class InstanciaModelo {
public:
    static constexpr int32_t kTamanoBloque = 128;
    static constexpr int32_t kTamanoOverlay = 24;
    static constexpr int32_t kMaxNombre = 260;

    InstanciaModelo() = default;
    ~InstanciaModelo() { Libera(); }
    InstanciaModelo(const InstanciaModelo&) = delete;
    InstanciaModelo& operator=(const InstanciaModelo&) = delete;

    // 0, or 1 for a 2D graphic (".GRL") model name.
    int Init(Representacion* rep, const char* filtro, uint8_t proyectaSombra);
    void Libera();

    void SetGeometria(int32_t g);
    void CambiaGeometria(int32_t a, int32_t b);
    void AplicaSombra();
    void SetSombraActiva(bool activa) { sombraActiva = activa; }
    void SetMascaraVisible(MascaraNodos m);
    void AddMascaraVisible(MascaraNodos m);
    void QuitaMascaraVisible(MascaraNodos m);
    void QuitaOcultos();
    void AddMostrados();
    void SetNodoOculto(int32_t n);
    void ClearNodoOculto(int32_t n);
    void SetNodoMostrado(int32_t n);
    void ClearNodoMostrado(int32_t n);
    void SetRemapMateriales(int32_t cuenta, int32_t n, const CambioTextura* pares);
    // An aspect's whole material translation (null: none); not saved, the aspect is applied again.
    void SetRemapAspecto(const int32_t* tabla, int32_t n);
    void SetAlias(int32_t a);
    void SetFactorCorpulencia(float f);
    void SetColorSombra(uint8_t r, uint8_t g, uint8_t b);
    void SetDireccionSombra(float anguloGrados, float elongacion);
    // The scenario's shadow: its normal or alternative colour ("COLORSOMBRA",
    // "COLORSOMBRAALTERNATIVO"), its angle ("ANGULOSOMBRA") and elongation ("ELONGSOMBRA").
    void SetSombraEscenario(const Escenario& e, bool alternativo);
    // Only the scenario's normal or alternative shadow colour.
    void SetColorSombra(const Escenario& e);
    void SetColorSombraAlternativo(const Escenario& e);
    void SetParFloat(float a, float b);
    void SetCaja(const float esquinas[12]);
    void QuitaCaja();
    void SetResalte(int32_t a, int32_t b, int32_t c, int32_t d);
    // Clears the highlight's bit and the controller's highlight byte.
    void QuitaResalte();
    // Plays the overlay state's representative frames on top of the model.
    void LanzaOverlay(const DefinicionAnimacion* overlay, const DefinicionAnimacion* actual, MascaraNodos mascara,
                      int32_t animacion);

    // The 128-byte block and the 24-byte overlay block, written field by field.
    void EscribeBloque(uint8_t bloque[kTamanoBloque]) const;
    void LeeBloque(const uint8_t bloque[kTamanoBloque]);
    void EscribeOverlay(uint8_t bloque[kTamanoOverlay]) const;
    void LeeOverlay(const uint8_t bloque[kTamanoOverlay]);
    // The binder and the controller's playback; on load the controller is rebuilt and every set
    // property given back to it. 0 on success.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    ControladorModelo* GetControlador() const { return controlador.get(); }
    // The overlay's own controller; null before the first overlay.
    ControladorModelo* GetControladorOverlay() const { return controladorOverlay.get(); }
    // One drawn frame of a running overlay: while frames remain, one is taken and the overlay
    // advances by one; at none left it ends. Whether it still runs.
    bool AvanzaOverlay();
    FiltroModelo3d* GetFiltro() const { return filtro; }

    uint8_t creada = 0;
    uint32_t bits = 0;
    std::vector<int32_t> remap; // empty: none
    bool hayRemap = false;
    std::vector<int32_t> remapAspecto; // empty: none
    // The block's fields.
    float elongacionSombra = 0.0f;
    std::string nombreModelo;
    float anguloSombra = 0.0f;
    int32_t geometria = -1;
    int32_t geometriaSombra = -1;
    int32_t alias = 0;
    float factorCorpulencia = 1.0f;
    uint8_t colorSombra[3] = {0, 0, 0};
    float parFloat[2] = {0, 0};
    float caja[12] = {};
    int32_t resalte[4] = {0, 0, 0, 0}; // a, b, c, d
    MascaraNodos ocultos, mostrados, visible;
    uint8_t proyectaSombra = 0;
    uint8_t sombraActiva = 1;
    uint8_t reservado = 0;
    // The drawing mode the animator gives (not saved).
    int32_t modo = 0;
    // The overlay block.
    uint8_t overlayActivo = 0;
    int32_t overlayAnimacion = -1;
    float overlayInicio = 0.0f;
    MascaraNodos overlayMascara;
    int32_t overlayFrames = 0;

private:
    friend class Representacion;
    void Restaura();
    void Limpia();
    void EnviaRemap();
    // The representation's track materials to the binder.
    void EnviaMaterialesOruga();

    Representacion* rep = nullptr;
    std::unique_ptr<ControladorModelo> controlador;
    std::unique_ptr<ControladorModelo> controladorOverlay;
    FiltroModelo3d* filtro = nullptr;
};
