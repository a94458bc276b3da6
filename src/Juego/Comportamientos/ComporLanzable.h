// Thrown items: the hand grenade, the fire bottle and the gas bomb fly from the thrower to a
// target and land there; the smoke bomb is a plain stack of units.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/ComporObjeto.h"
#include "Juego/Geometria/PosMundo.h"

#include <string>

class PoligonoSuelo;

// What a throw hands the item with message 129.
struct RegistroLanzamiento {
    Bicho* lanzador = nullptr;
    // Aimed at when given; else the position.
    Bicho* objetivo = nullptr;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

// Units in item data word 0; the thrower, target, flight countdown and partner beside them.
class ComporLanzable : public ComporObjeto {
public:
    ~ComporLanzable() override;
    void Libera() override;
    // NUMUNIDADES (default 1).
    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, thrower, target, countdown, (partner), units.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetUnidades() const { return datos.palabras[0]; }
    Bicho* GetLanzador() const { return lanzador; }
    const PosMundo& GetDestino() const { return destino; }
    int32_t GetCuenta() const { return cuenta; }
    Bicho* GetPareja() const { return pareja; }

protected:
    ComporLanzable(uint32_t tipo, bool guardaPareja, bool vueloMinimo);
    // Stores the throw and starts the flight; leaves the selectable and visible lists.
    void Lanza(const RegistroLanzamiento& r);
    // The countdown drops by one (not below -1); true when it was 0 with a thrower set.
    bool Aterriza();
    void Limpia();

    Bicho* lanzador = nullptr;
    PosMundo destino;
    int32_t cuenta = 0;
    Bicho* pareja = nullptr;

private:
    bool guardaPareja_;
    bool vueloMinimo_;
};

// Lands with the grenade interaction (57 on the thrower's scenario, 59 on another); linked to a
// cable trap it goes off when the wire is pulled.
class ComporGranada : public ComporLanzable {
public:
    ComporGranada();
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // 57 when the target lies on the thrower's scenario, else 59; 0 without a thrower.
    int32_t InteraccionAterrizaje() const;
};

// Lands by making the burning area.
class ComporMolotov : public ComporLanzable {
public:
    ComporMolotov();
    void Update() override;
};

// Lands by making the gas cloud; a throw at its own feet still flies one tick.
class ComporBombaGas : public ComporLanzable {
public:
    ComporBombaGas();
    void Update() override;
};

// The flight countdown of a lure thrown with message 129: 1/30 tick per unit of the 3D distance
// from the thrower (from the other side of his window when he throws into another scenario) to the
// target, at least 1.
int32_t CuentaVueloSenuelo(const Bicho& senuelo, const RegistroLanzamiento& r);

// A packet of cigarettes (word 0) in packets (word 1), a lure soldiers notice (perception bit
// 0x1000000). A soldier who sets off for it claims it (167) and lets it go (168); while claimed
// (flagsPercepcion2 0x800) no other soldier is drawn to it. Thrown (129), it lands as the bottle.
class ComporTabaco : public ComporObjeto {
public:
    static constexpr int32_t kMsgReclamado = 167;
    static constexpr int32_t kMsgLibre = 168;
    static constexpr uint32_t kBitReclamado = 0x800; // owner's flagsPercepcion2

    ComporTabaco();
    ~ComporTabaco() override;
    void Libera() override;
    // NUMCIGARROS (default 0) and NUMUNIDADES, the packets (default 1).
    int Init(NodoMsb* parametros) override;
    void QuitaBicho() override;
    // The flight countdown; on landing the packet shows and joins its lists again.
    void Update() override;
    // 129 thrown; 167 claimed by the soldier given; 168 let go.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, cigarettes, packets, the claimant, the flight countdown.
    int Serializa(int grabar, StreamGrabacion* s) override;

    Bicho* GetReclamante() const;
    int32_t GetCuentaVuelo() const { return cuentaVuelo; }

private:
    void Limpia();

    RefSegura reclamante;
    int32_t cuentaVuelo = 0;
};

// Units only; its effect belongs to its user action.
class ComporBombaHumo : public ComporObjeto {
public:
    ComporBombaHumo();
    void Libera() override;
    // NUMUNIDADES (default 1).
    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t, intptr_t) override {}
    // The frame's block, then the units.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetUnidades() const { return datos.palabras[0]; }
};

// The description of an entity made where a throw lands: a crossable cylinder of the given radius
// and height for collision and selection, with the behaviour named. Empty when the token or the
// scenario name holds anything but letters, digits and "_"; numbers in the C locale.
std::string DescripcionAterrizaje(const char* token, const float pos[3], const char* escenario, const char* radio,
                                  const char* altura, const char* compor);
// Makes, activates and registers that entity, joining the category lists of the mask; null when
// the text is refused or does not load.
Bicho* CreaBichoAterrizaje(const char* prefijo, const PosMundo& destino, const char* radio, const char* altura,
                           const char* compor, uint32_t listas);
