// Spoken replies of the squad: per voice, reply kind, variant and mode, the recorded files named in
// DATA\SONIDOS\ESA\ESA.MSB, one reply at a time as a stream; and keyed sounds of a character in
// rotation.
#pragma once

#include "utils/Aleatorio.h"

#include <cstdint>
#include <string>
#include <vector>

class Bicho;
class NodoMsb;

struct ListaRespuestas {
    // Per alternative: its file names ("ESA\..."), empty when the alternative is absent.
    std::vector<std::string> ficheros[2];
    int32_t siguiente[2] = {0, 0};
    int32_t numFicheros[2] = {0, 0};
};

class GestorRespuestasESA {
public:
    static constexpr int32_t kNumVoces = 17;
    static constexpr int32_t kNumTipos = 10;
    static constexpr int32_t kTipoNinguno = 10;
    static constexpr int32_t kEspera = 200;
    static constexpr size_t kLongitudFichero = 255;

    enum {
        SELECCION,
        MOVIMIENTO,
        EMPEZAR,
        NEGACION,
        ORDEN_CUMPLIDA,
        HERIDO,
        MUERTO,
        MUERTO_BUCEANDO,
        ESFUERZO,
        NO_MAS_PESO
    };

    GestorRespuestasESA() { Init(); }
    ~GestorRespuestasESA() { Libera(); }

    void Init();
    void Libera();
    void Carga();
    bool CargaSeccion(const NodoMsb* raiz, const char* nombre, int32_t voz);
    void Update() {
        if (espera > 0) espera--;
    }
    void PlayRespuesta(Bicho* c, int32_t tipo, bool normalSiFalta, bool grupo, bool alternativa);
    void StopRespuesta();
    // The reply that plays holds where it is; the next reply stops it.
    void PausaRespuesta();
    bool IsLibre() const { return espera == 0; }
    bool IsOcupado(const Bicho* c, int32_t tipo, bool grupo) const;
    static void PlaySonidoClave(const Bicho* c, int32_t id);
    // Told of each keyed sound played at a character's place: the character, the event and the key.
    static inline void (*s_SonidoClave)(const Bicho* c, int32_t id, int32_t clave) = nullptr;

    const ListaRespuestas& GetLista(int32_t voz, int32_t tipo, int32_t variante, int32_t modo) const {
        return listas[voz][tipo][variante][modo];
    }

    ListaRespuestas listas[kNumVoces][kNumTipos][2][2];
    uint8_t tieneVoz[kNumVoces] = {};
    int32_t tipoActual = kTipoNinguno;
    const Bicho* bichoActual = nullptr;
    int32_t streamActual = 0;
    int32_t espera = 0;
    Aleatorio aleatorio;
};
