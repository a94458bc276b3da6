// The hand-weapon firing actions: draw the weapon, turn toward the target, fire through the weapon
// in hand, keep it drawn for further orders and holster it when told or ended from outside. The
// pistol action holds the design; the machine gun, short rifle and bazooka differ by a few rules.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class ArmaEnMano;
class Dummy;

class AUDispararArma : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        DESENFUNDANDO = 1,
        PREPARADA = 2,
        GIRO_BICHO = 3,
        GIRO_DUMMY = 4,
        GIRO_POS = 5,
        DISPARO_BICHO = 6,
        DISPARO_DUMMY = 7,
        DISPARO_POS = 8,
        APUNTANDO = 9,
        PIDE_ENFUNDAR = 10,
        ENFUNDANDO = 11,
    };
    // 5 degrees as a binary angle (2^31 per half turn).
    static constexpr uint32_t kToleranciaGiro = 59652323;
    // Ticks between the holster request and the holster state.
    static constexpr int32_t kEsperaEnfundar = 3;
    static constexpr int32_t kOrdenApuntar = 16;
    static constexpr int32_t kOrdenDisparaBichoRaw = 17;
    static constexpr int32_t kOrdenDisparaPosRaw = 18;
    // Physical states that hold a drawn weapon: walking and crouched.
    static constexpr int32_t kFisicoAndando = 1;
    static constexpr int32_t kFisicoAgachado = 11;

    // What each class of the family uses: its weapon, its order types and its interface bit.
    struct Datos {
        int32_t codigo;
        uint32_t tipoObjeto;
        int32_t tipoArma;
        int32_t ordenDesenfundar, ordenEnfundar;
        int32_t ordenBicho, ordenPos, ordenDummy;
        int32_t palabraBit;
        uint32_t bit;
    };
    static const Datos kPistola;

    ~AUDispararArma() override;
    void Release() override {
        if (cargada) ReleaseB();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return GetDatos().codigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the holster flags, the character, the dummy (a presence word and
    // its owner's name) and the point. A name that finds nothing, a dummy owner without a dummy or a
    // state or wait out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Not inside another entity, walking or crouched, holding a visible item of the weapon's type.
    bool PuedeDisparar() const;
    // The target point lies within 5 degrees of the facing (the dummy's at a window).
    bool TestGiro(const PosMundo& punto) const;

    Bicho* GetObjetivoBicho() const { return static_cast<Bicho*>(objetivoBicho.objetivo); }
    Dummy* GetObjetivoDummy() const { return static_cast<Dummy*>(objetivoDummy.objetivo); }

    int32_t estado = REPOSO;
    uint8_t enfundarDespues = 0;
    RefSegura objetivoBicho;
    RefSegura objetivoDummy;
    PosMundo posObjetivo;
    int32_t esperaEnfundar = 0;

protected:
    virtual const Datos& GetDatos() const { return kPistola; }
    // The class's own condition on top of the ready test, for fire orders and the shot after a
    // turn.
    virtual bool PuedeDispararExtra() const { return true; }
    // The pistol selects its kind and clears its targets at every order; the others select in
    // IniciaOrden and keep a refused target.
    virtual bool EsPistola() const { return true; }
    // Whether a fire order that starts the draw sets the held-item mark.
    virtual bool MarcaAlDesenfundar() const { return true; }
    // What Terminar does while the posting action is about to start.
    virtual void TerminarParaApostarse();
    // The physical states that hold the drawn weapon.
    virtual bool AdmiteFisico(int32_t fisico) const { return fisico == kFisicoAndando || fisico == kFisicoAgachado; }
    // Whether the generic fire orders 17 and 18 reach the class.
    virtual bool TomaOrdenesRaw() const { return true; }
    // Gestures: for a fire order that fails the ready test, for a shot the weapon refuses.
    virtual bool GestoSinPreparar() const { return true; }
    virtual bool GestoDisparoRechazado() const { return true; }
    // No portrait gestures and no final selection mark at all.
    virtual bool SinGestos() const { return false; }
    // A draw the weapon refuses ends the action.
    virtual bool TerminaSiNoDesenfunda() const { return false; }
    // After a turn the weapon's answer decides the state (refused: back to 2).
    virtual bool ExaminaDisparoTrasGiro() const { return false; }
    // A holster order marks the character in the interface.
    virtual bool MarcaAlEnfundar() const { return false; }
    // A shot has started at that point.
    virtual void DisparoIniciado(const PosMundo&) {}
    // The draw order was taken.
    virtual void DesenfundeAceptado() {}

    ArmaEnMano* GetArma() const;
    void LimpiaObjetivos();
    void SetObjetivoBicho(Bicho* b);
    void SetObjetivoDummy(Dummy* d);
    void Desenfunda();
    void Dispara(int32_t tipoBlanco, const Orden& o);
    void Apunta(const Orden& o);
    void OrdenEnfundar();
    void Enfunda();
    // The ready test failed when a holster was due: ends at once, the held mark cleared.
    void AbandonaSinArma();
    // The stored target's point; false without one.
    bool PuntoObjetivo(int32_t tipoBlanco, PosMundo& punto) const;
    void GiraHacia(const PosMundo& punto);
    // The weapon call for the stored target; 0 when the shot started.
    int DisparaArma(int32_t tipoBlanco);
    // A fire order again at the stored target, from its first step.
    void RepiteDisparo(int32_t tipoBlanco);
    void DisparaA(int32_t tipoBlanco, Bicho* b, Dummy* d, const PosMundo& p);
    // The draw for a fire order; false when the weapon refused it and the action ended.
    bool DesenfundaParaDisparo();
    void Acepta(int32_t tipoSeleccion);
    void Rechaza(int32_t tipoSeleccion);
};

class AUDispararMetralleta : public AUDispararArma {
public:
    static const Datos kMetralleta;

protected:
    const Datos& GetDatos() const override { return kMetralleta; }
    bool EsPistola() const override { return false; }
};

class AUDispararRifleCorto : public AUDispararArma {
public:
    static const Datos kRifleCorto;

protected:
    const Datos& GetDatos() const override { return kRifleCorto; }
    bool EsPistola() const override { return false; }
};

class AUBazooka : public AUDispararArma {
public:
    static const Datos kBazooka;
    // Word 39 of the interface record: the bazooka's ammunition count.
    static constexpr int32_t kPalabraMunicion = 39;
    // The character has the record and its bazooka count is not 0.
    bool TieneMunicion() const;

protected:
    const Datos& GetDatos() const override { return kBazooka; }
    bool EsPistola() const override { return false; }
    bool MarcaAlDesenfundar() const override { return false; }
    bool PuedeDispararExtra() const override { return TieneMunicion(); }
    void TerminarParaApostarse() override { estado = REPOSO; }
};

// The harpoon gun: also fires diving, shows no gestures on ground kind 2 and leaves a bubble line
// under water.
class AUDispararArpon : public AUDispararArma {
public:
    static const Datos kArpon;
    static constexpr int32_t kFisicoBuceando = 6;
    // Floor kinds: no gestures on 2, the bubble line on 4.
    static constexpr uint8_t kSueloSinGestos = 2;
    static constexpr uint8_t kSueloBurbujas = 4;

protected:
    const Datos& GetDatos() const override { return kArpon; }
    bool EsPistola() const override { return false; }
    bool AdmiteFisico(int32_t fisico) const override {
        return fisico == kFisicoBuceando || AUDispararArma::AdmiteFisico(fisico);
    }
    bool GestoSinPreparar() const override { return false; }
    bool SinGestos() const override;
    bool TerminaSiNoDesenfunda() const override { return true; }
    bool ExaminaDisparoTrasGiro() const override { return true; }
    void DisparoIniciado(const PosMundo& punto) override;
    void DesenfundeAceptado() override;
};

// The slingshot: no interface bit, no mark when a fire order draws, no gesture for a refused shot.
class AUDispararTirachinas : public AUDispararArma {
public:
    static const Datos kTirachinas;

protected:
    const Datos& GetDatos() const override { return kTirachinas; }
    bool EsPistola() const override { return false; }
    bool MarcaAlDesenfundar() const override { return false; }
    void TerminarParaApostarse() override { estado = REPOSO; }
    bool TomaOrdenesRaw() const override { return false; }
    bool GestoDisparoRechazado() const override { return false; }
    bool TerminaSiNoDesenfunda() const override { return true; }
    bool MarcaAlEnfundar() const override { return true; }
};
