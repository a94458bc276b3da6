// The flash effect: a silhouette of a model drawn in a colour whose level flashes, pulses, glows or
// stays on, step by step, in a part of its owner's scene object.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEObjeto3D;
class StreamGrabacion;

// The silhouette drawable: colour (5:6:5), value, and the counter or level of the current step.
// It draws once the mesh drawing gives it the model's outline.
class SiluetaFlash : public GEObjetoEngine {
public:
    uint16_t color = 0;
    int32_t paso = 0;
    // A second value of the silhouette; the counter's limit is 128 while it is 0 or less.
    int32_t valor2 = 0;
    int32_t GetLimite() const { return valor2 <= 0 ? 128 : valor2 + 32; }

    // No outline yet: the slot's extent stays empty and nothing is drawn.
    void PreparaVista(int slot, const VistaDibujo&, const Vec3*, uint32_t, const ZoomPar*, int32_t) override {
        extension[slot] = rectPantalla[slot] = GERectangulo{};
    }
    void DibujaMascara(GEAreaDibujo&, int, const VistaDibujo&, const Vec2*, GEElementoGrafico*) override {}
};

class EfectoFlash {
public:
    enum { NINGUNO = -1, REPOSO = 0, DESTELLO = 1, PULSO = 2, BRILLO = 3, ENCENDIDO = 4 };

    ~EfectoFlash() { Libera(); }

    void Init();
    void InitEnlazado(void* enlace);
    void SetObjeto(GEObjeto3D* dueno, int32_t indiceEnganche, int32_t indiceSilueta);
    // -1 stops the running kind; another kind starts it; the same kind changes nothing.
    void Lanza(int32_t tipo, uint8_t valor);
    void SetColor(uint8_t r, uint8_t g, uint8_t b);
    // One step; true while a kind runs.
    bool Update();
    void Recrea() { Crea(); }
    // Kind -1, not stopping, colour, counter and level 0, no holder, link or owner.
    void Clear();
    // A presence byte, then 36 bytes when present; loading clears first. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);
    void Libera();

    int32_t GetTipo() const { return tipo; }
    int32_t GetNivel() const { return nivel; }
    SiluetaFlash* GetSilueta() const;

    uint8_t creado = 0;
    int32_t tipo = NINGUNO;
    uint32_t modo = 0;
    uint8_t parando = 0;
    uint8_t valor = 0;
    uint8_t color[3] = {0, 0, 0};
    int32_t contador = 0;
    int32_t nivel = 0;
    int32_t indiceEnganche = -1;
    int32_t indiceSilueta = -1;

private:
    struct Portador {
        uint8_t enUso = 1;
        uint32_t modo = 0;
        SiluetaFlash* silueta = nullptr;
        void* enlace = nullptr;
    };
    void Crea();
    void Termina();
    void EscribePaso();

    std::unique_ptr<Portador> portador;
    void* enlace = nullptr;
    GEObjeto3D* dueno = nullptr;
};
