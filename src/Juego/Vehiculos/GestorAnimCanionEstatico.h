// What a fixed gun emplacement shows when it fires: the gun's and the gunner's firing animations,
// the muzzle flashes, the shell's flight and blast or a machine-gun burst swept across the target,
// the gunner placed at the gun and back inside, and the emplacement's destruction. Aiming is done
// by a turn controller that the behaviour owns and this manager only watches.
#pragma once

#include <cstdint>

class Bicho;
class ControlGiro;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct OcupanteHabitaculo;
struct PlazaHabitaculo;

// The manager's values; Reset puts them back to these.
struct DatosAnimCanionEstatico {
    uint8_t cargado = 0;
    // 0 idle, 1 preparing, 2 firing.
    int32_t estadoDisparo = 0;
    uint8_t controlGirando = 0;
    int32_t framesArtillero = 0, framesCanion = 0;
    int32_t frameMovCanion = 0;
    // Set by a shot that cannot follow the gunner's animation; only Reset clears it.
    uint8_t desincronizado = 0;
    int32_t framesArtillero2 = 0;
    int32_t ticksVuelo = 0;
    int32_t contador = 0;
    uint8_t impactoHecho = 1;
    float puntoImpacto[3] = {};
    uint32_t angulo = 0;
    float desplazamiento[3] = {};
    int32_t tipo = 0;
    int32_t animCanion = -1, animArtillero = -1;

    // Kept for a blast's arms and growth; read by nobody here.
    int32_t numBrazosExplosion = 0;
    float explRadioIni = 0, explRadioFin = 0, explAltura = 0, explVelExp = 0;
    int32_t explDuracion = 0;
    float explVelBala = 0;
    uint8_t hacerExplosion = 0;
    uint8_t elevarPosicion = 1;

    // Burst.
    float longArcoRafaga = 0;
    uint32_t velGiroRafaga = 0;
    int32_t ticksEntreBalas = 5;
    int32_t intervaloBalas = 0;
    uint32_t arco = 0, barrido = 0;
    int32_t contadorBalas = 0;
    float vectorInicio[3] = {};

    // Destruction.
    uint8_t explotando = 0;
    uint8_t cambiarAni = 0;
    char aniExplotando[101] = {};
    int32_t secExplotando = -1;
    int32_t frameInicio = 0;
    int32_t ticksExplosion = 0;
    int32_t framesExplosion = 0;

    PoligonoSuelo* poligonoImpacto = nullptr;
    Bicho* canion = nullptr;
    ControlGiro* control = nullptr;
};

class GestorAnimCanionEstatico : public DatosAnimCanionEstatico {
public:
    // Gun kinds: shells for the heavy, light and anti-aircraft guns, bursts for the others.
    enum : int32_t { PESADO = 0, LIGERO = 1, METRALLETA = 2, ANTIAEREO = 3, ANTIAEREO_SUBMARINO = 4 };
    static constexpr int32_t kBloque1 = 84, kBloque2 = 65, kBloque3 = 119;
    // A burst's bullet is fired only where the ground is this near the target's height.
    static constexpr float kDifAlturaBala = 15.0f;

    GestorAnimCanionEstatico() = default;
    GestorAnimCanionEstatico(const GestorAnimCanionEstatico&) = delete;
    GestorAnimCanionEstatico& operator=(const GestorAnimCanionEstatico&) = delete;

    // The GESTOR_ANIMACIONES section (a null one leaves the defaults); always 0.
    int Init(const NodoMsb* nodo);
    void Release() { Reset(), cargado = 0; }
    void Reset();
    // 0 in every case; an emplacement without an animator is not taken.
    int SetBicho(Bicho* b);
    void ClearBicho() { canion = nullptr; }
    void SetControlGiro(ControlGiro* c) { control = c; }

    bool IsListo() const;
    void Dispara(const float* objetivo, PoligonoSuelo* poligono, int32_t tipoDisparo);
    void Stop();
    bool IsImpactoHecho() const;
    void Update();
    void Explota();
    void PonArtillero(OcupanteHabitaculo* o);
    void QuitaArtillero(Bicho* b, int32_t numPlaza, bool mantieneSentidos);
    // Where the place's occupant goes: at the gun while the place's outside mark is set, else on
    // its seat inside (no polygon then).
    void PosicionArtillero(const PlazaHabitaculo* plaza, float out[3], uint32_t* ang, PoligonoSuelo** pol) const;

    // The loaded byte, then the tag, the emplacement, the 84-byte block, the impact polygon, the
    // 65- and 119-byte blocks and the tag; 0, or 1 with the manager unloaded.
    int Serializa(int grabar, StreamGrabacion* s);

    // The gun's and the gunner's firing animations of a kind; -1 where it has none.
    static int32_t AnimCanionDeTipo(int32_t tipo);
    static int32_t AnimArtilleroDeTipo(int32_t tipo);
    static bool IsTipoRafaga(int32_t tipo) { return tipo == METRALLETA || tipo == ANTIAEREO_SUBMARINO; }

private:
    Bicho* Artillero() const;
    void CargaCanion();
    void Fogonazos();
    void EmpiezaRafaga();
    void VueloProyectil();
    void Rafaga();
    void LanzaBala();
    void UpdateExplosion();
    void UpdateArtilleros();
    bool CamposBloque1(int grabar, uint8_t* datos);
    bool CamposBloque2(int grabar, uint8_t* datos);
    bool CamposBloque3(int grabar, uint8_t* datos);
};
