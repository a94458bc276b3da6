// Traps the characters set for soldiers: a camouflaged pit a soldier falls into, and a trip wire
// stretched between two stakes that may set off an explosive tied to it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"

#include <cstdint>
#include <memory>

class EfectoEscenario;
class ObjetoMundo;

// The pit's record, published through its entity's type data.
class DatosTrampaFoso : public DatosEspecificos {
public:
    uint8_t armada = 1;
    uint8_t libre = 0;
    uint8_t caida = 0;
    uint8_t parpadeando = 0;
    uint8_t descubierta = 0;
    uint8_t sinParpadeos = 0;
    // Ticks of blinking left; -1 none.
    int32_t cuenta = -1;
    // 0..3: which sequence the blink shows.
    int32_t contadorParpadeo = 0;
};

// Set half covered; a soldier touching it falls in (38) and nearby pits blink; 182 blinks it, 183
// covers it for good, 184 reveals it for good.
class ComporTrampaFoso : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 73;
    static constexpr uint32_t kBitFoso = 0x200; // owner's flagsExtra
    static constexpr int32_t kMsgCaido = 180;
    static constexpr int32_t kMsgParpadea = 182;
    static constexpr int32_t kMsgTapa = 183;
    static constexpr int32_t kMsgDescubre = 184;
    static constexpr int32_t kTicksParpadeo = 25;
    // Other pits closer than 500 blink when one is sprung.
    static constexpr float kDistancia2Vecinos = 250000.0f;

    ComporTrampaFoso();
    ~ComporTrampaFoso() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;

    EfectoEscenario* GetPolvo() const { return polvo.get(); }

    DatosTrampaFoso datosFoso;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosFoso; }

private:
    void Parpadea();
    void Cae(Bicho* soldado);
    void Muestra(const char* secuencia);

    std::unique_ptr<EfectoEscenario> polvo;
};

// Laid by the stretching action (267 then 268); an enemy crossing it (254) sets off its explosive
// and takes it down; cut (5 with order 8) or picked up (43) it goes as well.
class ComporTrampaCable : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 77;
    static constexpr uint32_t kCategoria = 0x40000;
    static constexpr int32_t kMsgTendiendo = 267;
    static constexpr int32_t kMsgTendido = 268;
    static constexpr int32_t kMsgAsocia = 187;
    static constexpr int32_t kMsgDesasocia = 188;
    static constexpr int32_t kMsgEnlazado = 189;
    static constexpr int32_t kMsgDesenlazado = 190;
    static constexpr int32_t kMsgTirado = 191;
    static constexpr int32_t kMsgQuita = 192;
    static constexpr int32_t kMsgAsociando = 193;
    static constexpr int32_t kMsgFinAsociar = 194;
    static constexpr int32_t kMsgOcupada = 195;
    static constexpr int32_t kMsgCruzado = 254;
    static constexpr int32_t kMsgFinTendido = 269;
    static constexpr int32_t kOrdenCorte = 8;

    ComporTrampaCable();
    ~ComporTrampaCable() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Takes the wire down on the tick after it was asked to.
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;

    EfectoEscenario* GetPiqueta(int i) const { return piquetas[i].get(); }
    ObjetoMundo* GetCuerda() const { return cuerda; }

    DatosTrampaCable datosCable;
    uint8_t quitar = 0;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosCable; }

private:
    void Tiende(const float a[3], PoligonoSuelo* poligonoA, const float b[3]);
    void LanzaPiqueta(int i, const float pos[3], PoligonoSuelo* poligono);
    // The holder hears 195, the explosive is unlinked and pulled; both are forgotten.
    void Dispara(const Bicho* cruza);
    // Stakes and rope go, the layer hears 269; shown again when taken down on a tick.
    void Desmonta(bool mostrar);
    void QuitaCuerda();

    std::unique_ptr<EfectoEscenario> piquetas[2];
    ObjetoMundo* cuerda = nullptr;
};
