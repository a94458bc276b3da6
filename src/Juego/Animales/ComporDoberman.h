// The enemy's guard dog: walks its patrol, sniffs and listens, barks at what it perceives (a noise
// the soldiers hear), chases and bites enemies, eats dog food (and sleeps on drugged food), steps
// aside for vehicles and dies through its death component.
#pragma once

#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>

class GestorMovimiento;
class Muerte;
class ReproductorAnim;

// One perception: its class (0..6; 7 nothing), the entity, the entity whose dummy was seen, and
// where.
struct PercepcionPerro {
    int32_t clase = 7;
    Bicho* bicho = nullptr;
    Bicho* objeto = nullptr;
    PosMundo pos;
};

class ComporDoberman : public Compor {
public:
    enum : int32_t {
        EDB_INICIO = 0,
        EDB_GUARDIA = 1,
        EDB_PERSIGUE = 2,
        EDB_VA_A_PUNTO = 3,
        EDB_MIRA_ALREDEDOR = 4,
        EDB_MUERDE = 5,
        EDB_VA_A_COMIDA = 6,
        EDB_COME = 7,
        EDB_GIRA_A_RUIDO = 8,
        EDB_GIRA_Y_ESPERA = 9,
        EDB_MUERTO = 10,
        EDB_NARCOTIZADO = 11,
        EDB_LADRA = 12,
        EDB_LADRA_A_OBJETO = 13,
        EDB_ALERTA = 14,
        EDB_DUERME = 15,
        EDB_APARTANDOSE = 16,
        EDB_DERRIBADO = 18,
        NUM_ESTADOS_DOBERMAN = 19,
    };
    // Messages it answers: an impact, a vehicle's warning to step aside, a soldier asking where the
    // dog points.
    static constexpr int32_t kMensajeImpacto = 5;
    static constexpr int32_t kMensajeApartarse = 160;
    static constexpr int32_t kMensajeDondeApunta = 234;
    // Events it sends: to the enemy it chases or bites, to the food it starts eating.
    static constexpr int32_t kEventoPerseguido = 247;
    static constexpr int32_t kEventoComido = 222;
    static constexpr int32_t kPlantillaMordisco = 15;
    static constexpr int32_t kBitPersiguiendo = 39;
    // A perceived candidate counts in a state only when its class is below the state's entry.
    static const int32_t UmbralPercepcion[NUM_ESTADOS_DOBERMAN];

    ComporDoberman();
    ~ComporDoberman() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The best perception of this tick into "percepcion"; true when it found something.
    bool Percibe();
    // The reaction to "percepcion"; true when it acted (the state step is then skipped).
    bool Reacciona();
    void SalDeEstado(int32_t nuevo);

    // The named steps.
    void Descansa();
    void Duerme();
    void Persigue();
    void Ladra();
    void LadraAObjeto();
    void VeAPunto();
    void MiraAlrededor();
    void Ataca();
    void Come();
    void Narcotizado();
    void AlertaEspera();

    int32_t GetEstado() const { return estado; }
    Bicho* GetEnemigo() const;
    Bicho* GetComida() const;

    PercepcionPerro percepcion;
    int32_t estado = EDB_INICIO;
    int32_t flagsPerro = 0;
    int32_t contador = 0;
    int32_t ticksComiendo = 0;
    int32_t ticksNarcotizado = 0;
    int32_t pasoMirar = 0;
    float velocidadAndar = 4.0f;
    float velocidadCorrer = 8.0f;
    uint8_t enemigoVisto = 0;
    int32_t animActual = -1;
    uint8_t comidaNarcotizada = 0;
    uint8_t mordido = 0;
    uint8_t durmiente = 0;
    uint8_t golpeado = 0;
    PlantillaOrden plantillaImpacto;
    PosMundo posImpacto;
    float distanciaMordisco2 = 0;
    std::unique_ptr<ReproductorAnim> reproductor;
    std::unique_ptr<GestorMovimiento> gestorMovimiento;
    std::unique_ptr<Muerte> muerte;
    Aleatorio aleatorio;
    // Held safely: the enemy, the food and the entity whose dummy was seen may leave the world.
    RefSegura enemigo;
    // The food being approached or eaten; dropped when the dog leaves it, except after a failed
    // approach: food it cannot reach stays here and is left alone from then on (in a loaded game too).
    RefSegura comida;
    RefSegura objetoVisto;
    PosMundo posObjetivo;
    PosMundo posGiro;
    PosMundo posEnemigo;
    PosMundo posComida;
    PosMundo posRuido;

private:
    void LiberaPartes();
    void Limpia();
    void PonEstado(int32_t e);
    void Bark();
    void Anima(int32_t animacion);
    void StopAnim();
    bool Reproduciendo() const;
    bool EnemigoAlAlcance() const;
    void MuerdeEnemigo();
    // Runs after the enemy: state 2, or barking where it stands when the order fails at once.
    void CorreTrasEnemigo();
    void Muerde();
    void PasoEstado();
};
