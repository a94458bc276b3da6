// Firing objects: each weapon entry owns one, by weapon kind. A shot asked for by the shooting
// component becomes its sounds and noises, a projectile or impact effect at the target, the hit
// message to a character, and, for the burst and the delayed weapons, work over the next ticks.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"
#include "utils/ClaveCuatro.h"

#include <cstdint>
#include <memory>

class BalaExplosiva;
class Bicho;
class Dummy;
class GEEfectoSuelo;
class PoligonoSuelo;
class StreamGrabacion;
struct MensajeImpacto;
struct PuntoManejo;

// Four characters as one code, the first in the high byte.
constexpr int32_t CodigoDisparo(const char (&c)[5]) { return ClaveCuatro(c); }

// Where a shot leaves: the shooter, or the window it uses (the shot then goes into the other
// scenario).
struct OrigenDisparo {
    Bicho* tirador = nullptr;
    uint8_t desdeVentana = 0;
    PosMundo pos;
    int32_t escenario = 0;

    void Set(Bicho* b, bool ventana);
    void Clear() { *this = OrigenDisparo{}; }
    // Shooter, window byte, position, scenario.
    int Serializa(int grabar, StreamGrabacion* s);
};

// Where a shot goes.
struct DestinoDisparo {
    enum : int32_t {
        DEST_NINGUNO = 0,
        DEST_BICHO = 1,
        DEST_PUNTO = 2,
        DEST_IMPACTO = 3, // a position, with impact
        DEST_POS = 4,     // a position, without impact
        DEST_FRENTE = 5,  // straight ahead
        DEST_MUNDO = 6,   // a world position as given
    };

    int32_t tipo = DEST_NINGUNO;
    Bicho* bicho = nullptr;
    // The handling point of kind 2, the character's dummy of kind 1.
    PuntoManejo* punto = nullptr;
    Dummy* dummy = nullptr;
    PosMundo pos;
    uint8_t montado = 0;
    int32_t escenario = -1;

    void Clear() { *this = DestinoDisparo{}; }
    void SetBicho(Bicho* b);
    void SetPunto(PuntoManejo* p);
    // Kind 3 or 4: the polygon under the position in that scenario's sector (the given one when the
    // scenario has no sector).
    void SetPos(int32_t t, const PosMundo& p, int32_t esc);
    void SetFrente();
    void SetMundo(const PosMundo& p);
    // Kind (0..6), character, owned object (presence word and its owner), position, mounted byte,
    // scenario. A load finds the handling point or dummy again through its owner.
    int Serializa(int grabar, StreamGrabacion* s);
};

// The sound and the three noises of a shot.
struct SonidosDisparo {
    int32_t disparo = 0;
    int32_t ruidoTirador = CodigoDisparo("DISP");
    int32_t ruidoFogueo = CodigoDisparo("FOGU");
    int32_t ruidoImpacto = CodigoDisparo("PING");

    // The shot sound by the shooter's current side (ALIADO, ALEMAN; none for another side).
    void Set(int32_t bando, int32_t aliado, int32_t aleman);
    int Serializa(int grabar, StreamGrabacion* s);
};

// What a shot hands to the rest of the world; tests put their own.
class ServiciosDisparo {
public:
    virtual ~ServiciosDisparo() = default;
    virtual void PlaySonido(int32_t clave, const float p[3], int32_t escenario, const char* nombre, float volumen);
    virtual void AddRuido(int32_t clave, const float p[3], PoligonoSuelo* pol, Bicho* fuente);
    virtual BalaExplosiva* CreaBala(const Bicho* tirador);
    // True when the world took the projectile over.
    virtual bool AddProyectil(BalaExplosiva* b);
    virtual void Impacta(Bicho* objetivo, const MensajeImpacto& m);
    // Interaction 5 (same scenario) or 6 of the delayed weapons.
    virtual void StartInteraccion(int32_t numero, Bicho* actor, Bicho* objetivo, int32_t columna);
    // The named ground effect of the effects library in the scenario's scene; null when it cannot
    // be made.
    virtual std::unique_ptr<GEEfectoSuelo> CreaEfectoSuelo(int32_t escenario, const float p[3], const char* nombre);
};
// Null restores the default.
void SetServiciosDisparo(ServiciosDisparo* s);
ServiciosDisparo& GetServiciosDisparo();

class Disparo {
public:
    Disparo() = default;
    virtual ~Disparo() = default;
    Disparo(const Disparo&) = delete;
    Disparo& operator=(const Disparo&) = delete;

    virtual int Init(Bicho* b);
    virtual void Release();
    virtual void Update() = 0;
    virtual void DispararAlFrente() {}
    virtual void DispararAPosImpacto(const PosMundo& p) = 0;
    virtual void DispararAPos(const PosMundo& p) = 0;
    virtual void DispararAPosImpactoVentana(const PosMundo& p, int32_t escenario) = 0;
    virtual void DispararAPosVentana(const PosMundo& p, int32_t escenario) = 0;
    // A check position outside the character's volume makes a shot at that position instead.
    virtual void DispararABicho(Bicho* b, const PosMundo* comprobar) = 0;
    virtual void DispararABichoVentana(Bicho* b, const PosMundo* comprobar) = 0;
    virtual void DispararAPuntoManejo(PuntoManejo* p, const PosMundo* comprobar) = 0;
    virtual void DispararAPuntoManejoVentana(PuntoManejo* p, const PosMundo* comprobar) = 0;
    virtual void DispararAPosMundo(const PosMundo& p) = 0;
    virtual void DispararAPosMundoVentana(const PosMundo& p) = 0;
    // Base: valid byte, owner; then the class's fields. On load cleared first; 0, or 1 with the
    // object cleared.
    virtual int Serializa(int grabar, StreamGrabacion* s);
    // Owner, origin, destination, sounds and counters cleared; the valid byte stays.
    virtual void Limpia();
    // Also drops the random generator and the impact effect.
    virtual void LimpiaTodo() { Limpia(); }

    // Whether the check position lies inside the character's volume (kind 1 by radius, kind 2 by
    // its outline turned by the character's angle; others miss).
    static bool EstaEnVolumen(const Bicho* b, const PosMundo& comprobar);

    uint8_t valido = 0;
    Bicho* dueno = nullptr;
    OrigenDisparo origen;
    DestinoDisparo destino;

protected:
    // The shot sound and the noises of the current origin and destination.
    void Suena(const SonidosDisparo& sonidos) const;
    // A projectile from the shooter to the point (with the polygon there).
    void LanzaProyectil(const float p[3], PoligonoSuelo* pol, int32_t codigo, uint8_t aleman, int32_t valor) const;
    // Event 5 to the destination's character with the hit code's template.
    void ImpactaBicho(int32_t codigo, int32_t parametro) const;
    int SerializaBase(int grabar, StreamGrabacion* s);
};

// The single-shot weapons: pistol, rifle, sniper rifle and harpoon gun.
class DisparoDirecto : public Disparo {
public:
    int Init(Bicho* b) override;
    void Release() override;
    void Update() override;
    void DispararAlFrente() override;
    void DispararAPosImpacto(const PosMundo& p) override;
    void DispararAPos(const PosMundo& p) override;
    void DispararAPosImpactoVentana(const PosMundo& p, int32_t escenario) override;
    void DispararAPosVentana(const PosMundo& p, int32_t escenario) override;
    void DispararABicho(Bicho* b, const PosMundo* comprobar) override;
    void DispararABichoVentana(Bicho* b, const PosMundo* comprobar) override;
    void DispararAPuntoManejo(PuntoManejo* p, const PosMundo* comprobar) override;
    void DispararAPuntoManejoVentana(PuntoManejo* p, const PosMundo* comprobar) override;
    void DispararAPosMundo(const PosMundo& p) override;
    void DispararAPosMundoVentana(const PosMundo& p) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void Limpia() override;
    void LimpiaTodo() override;
    bool HasEfecto() const { return efecto != nullptr; }

    SonidosDisparo sonidos;

protected:
    DisparoDirecto(int32_t codigo, bool sonoro, bool efectoImpacto, int32_t aliado, int32_t aleman);
    // The pistol's ALEMAN flag and value.
    virtual uint8_t GetFlagAleman() const { return 0; }
    virtual int32_t GetValor() const { return 0; }

private:
    void APos(int32_t tipo, const PosMundo& p, int32_t escenario, bool ventana);
    void ABicho(Bicho* b, const PosMundo* comprobar, bool ventana);
    void APunto(PuntoManejo* p, bool ventana);
    void AMundo(const PosMundo& p, bool ventana);
    void SiembraAleatorio();

    int32_t codigoGolpe;
    bool conSonidos;
    bool conEfecto;
    int32_t sonidoAliado, sonidoAleman;
    Aleatorio aleatorio;
    std::unique_ptr<GEEfectoSuelo> efecto;
};

class DisparoPistola : public DisparoDirecto {
public:
    DisparoPistola();

protected:
    uint8_t GetFlagAleman() const override;
    int32_t GetValor() const override { return 51; }
};

class DisparoFusil : public DisparoDirecto {
public:
    DisparoFusil();
};

class DisparoRifleFranco : public DisparoDirecto {
public:
    DisparoRifleFranco();
};

class DisparoArpon : public DisparoDirecto {
public:
    DisparoArpon();
};

// The delayed weapons: a character form starts the flight; the strike comes when it ends.
class DisparoRetardado : public Disparo {
public:
    void Update() override;
    void DispararAPosImpacto(const PosMundo&) override {}
    void DispararAPos(const PosMundo&) override {}
    void DispararAPosImpactoVentana(const PosMundo&, int32_t) override {}
    void DispararAPosVentana(const PosMundo&, int32_t) override {}
    void DispararABicho(Bicho* b, const PosMundo* comprobar) override;
    void DispararABichoVentana(Bicho* b, const PosMundo* comprobar) override { DispararABicho(b, comprobar); }
    void DispararAPuntoManejo(PuntoManejo*, const PosMundo*) override {}
    void DispararAPuntoManejoVentana(PuntoManejo*, const PosMundo*) override {}
    void DispararAPosMundo(const PosMundo&) override {}
    void DispararAPosMundoVentana(const PosMundo&) override {}
    // Base, origin, destination, active byte, countdown.
    int Serializa(int grabar, StreamGrabacion* s) override;
    void Limpia() override;

    uint8_t activo = 0;
    int32_t cuenta = 0;

protected:
    explicit DisparoRetardado(float f, bool t) : factor(f), trueno(t) {}

private:
    void Golpea();
    float factor;
    bool trueno;
};

class DisparoBazooka : public DisparoRetardado {
public:
    DisparoBazooka() : DisparoRetardado(1.0f / 30.0f, true) {}
};

class DisparoGranadero : public DisparoRetardado {
public:
    DisparoGranadero() : DisparoRetardado(0.1f, false) {}
};

// The burst: seven shots swept over an arc about 60 units wide at the target, one per tick.
class DisparoRafaga : public Disparo {
public:
    int Init(Bicho* b) override;
    void Update() override;
    void DispararAlFrente() override;
    void DispararAPosImpacto(const PosMundo& p) override;
    void DispararAPos(const PosMundo& p) override;
    void DispararAPosImpactoVentana(const PosMundo& p, int32_t escenario) override;
    void DispararAPosVentana(const PosMundo& p, int32_t escenario) override;
    void DispararABicho(Bicho* b, const PosMundo* comprobar) override;
    void DispararABichoVentana(Bicho* b, const PosMundo* comprobar) override;
    void DispararAPuntoManejo(PuntoManejo* p, const PosMundo* comprobar) override;
    void DispararAPuntoManejoVentana(PuntoManejo* p, const PosMundo* comprobar) override;
    void DispararAPosMundo(const PosMundo& p) override;
    void DispararAPosMundoVentana(const PosMundo& p) override { DispararAPosMundo(p); }
    int Serializa(int grabar, StreamGrabacion* s) override;
    void Limpia() override;
    // The point of the current shot and its polygon.
    void GetPuntoDisparo(float (&p)[3], PoligonoSuelo*& pol) const;

    SonidosDisparo sonidos;
    uint8_t activo = 0;
    uint8_t puntosFijos = 0;
    float puntoObjetivo[3] = {-100000.0f, -100000.0f, -100000.0f};
    float puntoOrigen[3] = {-100000.0f, -100000.0f, -100000.0f};
    int32_t desfase = 0;
    int32_t paso = 0;
    int32_t intervalo = 1;
    int32_t contadorIntervalo = 0;
    int32_t disparosRafaga = 7;
    int32_t disparados = 0;

private:
    void Empieza(const float objetivo[3], bool fijos);
    void APos(int32_t tipo, const PosMundo& p, int32_t escenario, bool ventana);
    void ABicho(Bicho* b, const PosMundo* comprobar, bool ventana);
    void APunto(PuntoManejo* p, const PosMundo* comprobar, bool ventana);
};

// The firing object of a weapon kind (0..21); null for kinds 0 and 17, for a kind out of range or
// without memory.
Disparo* CreaDisparoTipo(int32_t tipo);
