// The steps of the movement orders: the catalogue (function, name, handler group, moving flag)
// and one table per order kind, as catalogue numbers.
#pragma once

#include <cstdint>

class GestorMovimiento;
class PoligonoSuelo;

// A step: 0 keep running, 1 done, 2 failed, 3 next step now.
enum : int32_t { PASO_SIGUE = 0, PASO_HECHO = 1, PASO_FALLA = 2, PASO_SIGUIENTE = 3 };

// Which stop, abort, pause and resume handlers a step has.
enum class GrupoPaso : uint8_t {
    NADA,         // none does anything
    MOTOR,        // stop the motor; abort to kind 0; pause and resume the motor
    CAMINO,       // stop the path tool; abort to kind 18; motor pause and resume
    APROXIMA,     // stop the planner; abort to kind 19; motor pause and resume
    POSTURA,      // stop the motor and apply the posture; abort to kind 0; pause too
    DISPARADOR,   // the shooting component
    LLEGA_TR,     // waiting to reach a passage
    SEC_TR,       // the passage sequence
    ATRAVIESA_TR, // crossing a passage
    SEC_LIBRE,    // a free sequence
    OTRO,         // abort to kind 0
};

struct EntradaPaso {
    int (*funcion)(GestorMovimiento&);
    const char* nombre;
    GrupoPaso grupo;
    uint8_t moviendo;
};

// Catalogue numbers of the steps the manager names.
enum : uint8_t {
    P_NULA = 0,
    P_CUMPLE = 41,
    P_ESPERA_MOTOR = 42,
    P_ESPERA_POSTURA = 44,
    P_ESPERA_POSTURA_SF = 45,
    P_PASA_PRIMER_TR = 5,
    P_ESPERA_SEC_TR = 36,
};

struct PasosMovimiento {
    static constexpr int32_t kNumPasos = 53;
    static const EntradaPaso& GetPaso(int32_t i);
    // The table of an order kind (0..23) and its length; null outside.
    static const uint8_t* GetTabla(int32_t tipo, int32_t* longitud);
    // The catalogue number at that step of the kind; P_NULA outside the table.
    static int32_t PasoEn(int32_t tipo, int32_t indice);

    // Handlers of the step the manager is at.
    static void HandlerStop(GestorMovimiento& g);
    static void HandlerAborta(GestorMovimiento& g);
    static void HandlerPausa(GestorMovimiento& g);
    static void HandlerReanuda(GestorMovimiento& g);

    // Rules shared by steps and handlers.
    static void Restaura(GestorMovimiento& g);
    static void AplicaPostura(GestorMovimiento& g);
    static int PideCaminoDestino(GestorMovimiento& g);
    // The same request toward another point.
    static int PideCaminoA(GestorMovimiento& g, PoligonoSuelo* poligono, const float p[3]);
    static void VaciaPasos(GestorMovimiento& g);
};
