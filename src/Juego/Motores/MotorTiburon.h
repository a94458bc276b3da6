// The shark's motor: swims in three dimensions to a point or through an edge into the next
// polygon, turns to a heading, takes automatic transfers, surfaces and goes inert, and bends its
// body's five joints with its turning speed.
#pragma once

#include "Juego/Motores/Motor.h"
#include "Juego/MotorPeaton/PeticionAnim.h"

class AristaPoligono;

class MotorTiburon : public Motor {
public:
    enum : int32_t {
        INACTIVO = 0,
        EMERGIENDO = 1,
        INERTE = 2,
        GIRANDO = 3,
        GIRA_PARA_PUNTO = 4,
        GIRA_PARA_ARISTA = 5,
        NADANDO = 6,
        NADANDO_ARISTA = 7,
        HECHO = 8,
        FALLIDO = 9
    };
    // The joints, in their saved order.
    enum : int { RAIZ = 0, CABEZA = 1, DORSAL = 2, ANTECOLA = 3, COLA = 4, kArticulaciones = 5 };
    // The animation requests: swimming turn and idle.
    static constexpr int32_t kAnimNadar = 54;
    static constexpr int32_t kAnimQuieto = 9;
    // Open water: walkable ground of kinds 2, 3 and 4.
    static bool FiltroAgua(const PoligonoSuelo* p);

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void SetModoVelocidad(float v) override;
    void SetVelocidadGiro(uint32_t v) override;
    intptr_t GirarHacia(const ArgsMotor& a) override;
    intptr_t GirarHaciaExt(const ArgsMotor& a) override;
    intptr_t UsarTransferPoligono(const ArgsMotor& a) override;
    void GirarA(uint32_t angulo) override;
    void Stop() override;
    void Desactivar() override;
    void Parar() override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int tipo) override;
    float GetVelocidad() override;
    const float* GetVectorVelocidad() override { return ultimoDesplazamiento; }
    bool IsMovil() override { return estadoTiburon >= GIRANDO && estadoTiburon <= NADANDO_ARISTA; }
    void Resincroniza() override;
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaGiro(PasoMotor* p) override;
    void AplicaPaso(PasoMotor* p) override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    bool TestColisionBichos(PasoMotor* p) override { return BuscaBichoSolapado(p); }

    // The direct orders, as the generic operations take them.
    void NadarHacia(const float* punto, float v);
    void NadarHaciaArista(const float* punto, AristaPoligono* arista, float v);
    // Remembers the first other moving body the step touches; whether there is one.
    virtual bool BuscaBichoSolapado(PasoMotor* p);
    // Moves the joints one tick toward their bend and hands them to the model.
    void DoblaCuerpo();

    int32_t estadoTiburon = 0;
    uint8_t suavizado = 1;
    uint8_t marcaFin = 1;
    float ultimoDesplazamiento[2] = {};
    float objetivo[3] = {};
    float reservado = 0;
    float ultimaSubida = 0;
    float velocidad = 0;
    float alturaInicial = 0;
    float distanciaInicial = 0;
    uint32_t rumboObjetivo = 0;
    uint32_t anguloReservado = 0;
    uint32_t ritmoGiro = 0;
    uint32_t giroActual = 0;
    uint32_t aceleracionGiro = 0;
    AristaPoligono* arista = nullptr;
    Bicho* solapado = nullptr;
    uint8_t aristaAlcanzada = 0;
    PasoMotor paso;
    PeticionAnim peticiones;
    float dobleObjetivo[kArticulaciones] = {};
    float doble[kArticulaciones] = {};
    float dobleAcel[kArticulaciones] = {};
    float dobleMax[kArticulaciones] = {};
    float dobleVelMax[kArticulaciones] = {};

private:
    void Limpia();
    void SetEstadoTiburon(int32_t nuevo);
    void PasoDeGiro();
    void PasoDePosicion();
    void Emerge();
    void NadaAPunto();
    void NadaAArista();
    // A step that cannot go on: fails without smoothing, else turns in place or snaps the heading.
    void Bloqueado(int32_t estadoGiro);
    // The step at the target point inside the edge's far polygon, nudged toward its centre.
    void PasoAlOtroLado();
    void QuietoAhora();
};
