// The enterable part of an entity (cab, seats, cage, saddle): its places, occupants and
// reservations, who may enter and who drives, and the offer word it publishes on its owner.
#pragma once

#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// Kinds of compartment; the last value is given to an unknown TIPO and no rule treats it specially.
enum : int32_t {
    HAB_CAMION = 0,
    HAB_ASCENSOR = 11,
    HAB_GLOBO = 17,
    HAB_DESCONOCIDO = 20,
};

// Offer bits on the owner's flagsC (and ride bits of permisosConduccion).
constexpr uint32_t kHabMonta = 0x80000000u;
constexpr uint32_t kHabMontaAleman = 0x40000000u;

constexpr int32_t kHabNumEstados = 100;

struct EntradaEstadoHab {
    int32_t permitido = 0;
    int32_t animacion = 0;
};

struct OcupanteHabitaculo;

struct PlazaHabitaculo {
    EntradaEstadoHab entradas[kHabNumEstados];
    int32_t animDentro = -1;
    int32_t animDentroEnAgua = -1;
    float posDentro[3] = {};
    uint32_t anguloDentro = 0;
    float zonaSelDesplazada[3] = {};
    EntradaEstadoHab salidas[kHabNumEstados];
    uint8_t tieneExterior = 0;
    float posFuera[3] = {};
    uint32_t anguloFuera = 0;
    uint8_t marca = 0;
    int32_t numero = 0;
    uint8_t pintada = 0;
    uint8_t conductor = 0;
    uint8_t ocupada = 0;
    uint8_t conduciendo = 0;
    int32_t numReservas = 0;
    OcupanteHabitaculo* ocupante = nullptr;
};

// posA, valorA and poligonoA: where the occupant gets out; posB, valorB and poligonoB: the
// reference position that point was recorded against. sentado keeps the occupant's own position
// as its exit point; marcaB forbids the animated exit.
struct OcupanteHabitaculo {
    uint8_t sentado = 0;
    uint8_t marcaB = 0;
    int32_t numPlaza = 0;
    PlazaHabitaculo* plaza = nullptr;
    uint8_t obtuvoReservada = 0;
    Bicho* bicho = nullptr;
    float posA[3] = {};
    uint32_t valorA = 0;
    float posB[3] = {};
    uint32_t valorB = 0;
    PoligonoSuelo* poligonoA = nullptr; // not saved: found again on the next exit
    PoligonoSuelo* poligonoB = nullptr;
};

struct ReservaHabitaculo {
    Bicho* bicho = nullptr;
    uint32_t numPlaza = 0;
    uint8_t valor = 0;
};

// Event 32's argument (entry): the occupant, the entry animation's index in its place's table and
// whether the entry is animated.
struct AvisoSubida {
    OcupanteHabitaculo* ocupante;
    int32_t valor;
    int32_t valorReserva;
};
// Event 35's argument (exit): marcaB is the occupant's boarding byte, conduciendo the place's
// driving mark, hayAnimacion whether an exit position was computed, engancha whether the exit is
// animated; animacion, pos and angulo are valid when hayAnimacion is set.
struct AvisoBajada {
    Bicho* bicho;
    uint8_t marcaB;
    uint8_t conduciendo;
    int32_t numPlaza;
    uint8_t hayAnimacion;
    uint8_t engancha;
    int32_t animacion;
    float pos[3];
    uint32_t angulo;
};

constexpr int32_t kEventoEntraHabitaculo = 32;
constexpr int32_t kEventoSaleHabitaculo = 35;
constexpr int32_t kEventoAvisoHabitaculo = 88;

// The physical-state number of a name of the state table, or -1.
int32_t FindEstadoFisico(const char* nombre);
// The kind row of a TIPO name, or HAB_DESCONOCIDO; and the row's capability and permission words.
int32_t FindTipoHabitaculo(const char* nombre);
uint32_t GetCapacidadesTipoHab(int32_t tipo);
uint32_t GetPermisoTipoHab(int32_t tipo);

class Habitaculo;
// An allied or controlled occupant whose character record has step option 0x1000000.
bool HasOcupanteAliado(const Habitaculo* h);

class Habitaculo {
public:
    Habitaculo() = default;
    ~Habitaculo() { Release(); }
    Habitaculo(const Habitaculo&) = delete;
    Habitaculo& operator=(const Habitaculo&) = delete;

    // 0 on success; 1 without places or when the places cannot be had.
    int Load(Bicho* dueno, const NodoMsb* nodo);
    void Destroy() { Release(); }
    // The saved block: the loaded byte and, when set, the owner, generator, places, occupants and
    // reservations. Counts are checked against the stream; a failed load leaves it released.
    int Serializa(int grabar, StreamGrabacion* s);
    void Release();

    void SavePosDueno() { GuardaEstadoDueno(); }
    void UpdatePosicion();

    OcupanteHabitaculo* Entra(Bicho* b, int32_t valor);
    OcupanteHabitaculo* ElegirPlaza(Bicho* b, ReservaHabitaculo* reserva);
    OcupanteHabitaculo* OcupaPlaza(Bicho* b, int32_t primera);
    bool AnimaOcupante(Bicho* b, int32_t estadoFisico, bool engancha);
    // pos and poligono go together (both null or both set).
    void GetPosAnimPlaza(const OcupanteHabitaculo* o, int32_t estadoFisico, float* pos, PoligonoSuelo** poligono,
                         uint32_t* angulo, int32_t* animacion, bool* exito) const;
    bool HasAnimPlaza(const OcupanteHabitaculo* o, int32_t estadoFisico) const;
    void LiberaPlaza(Bicho* b, int32_t numPlaza);
    void LiberaPlaza2(Bicho* b, int32_t numPlaza) { LiberaPlaza(b, numPlaza); }
    void EnlazaAnimadorOcupante(OcupanteHabitaculo* o);
    void UpdateEstado();
    void UpdateEstado2() { UpdateEstado(); }
    void SetAbandonado();
    void AvisaOcupantes(Bicho* b);

    int AddReserva(Bicho* b, uint32_t numPlaza, uint8_t valor);
    void RemoveReserva(Bicho* b);
    ReservaHabitaculo* FindReserva(const Bicho* b);
    bool IsPlazaReservada(uint32_t numPlaza) const;

    bool CanConducir(const Bicho* b) const;
    bool PuedeEntrar(const Bicho* b) const;
    bool IsTipoVehiculo() const;
    bool IsConductorOcupado() const { return cargado && numPlazas && plazas[0].conduciendo; }
    OcupanteHabitaculo* GetConductor() const;
    OcupanteHabitaculo* GetOcupanteAzar();
    OcupanteHabitaculo* GetPasajeroAzar();
    OcupanteHabitaculo* GetPasajeroMasVida() const;
    int32_t GetNumOcupantes() const { return cargado ? static_cast<int32_t>(ocupantes.size()) : 0; }
    int32_t GetNumPlazasUsadas() const;
    bool IsPlaza0Usada() const { return cargado && numPlazas && plazas[0].ocupada; }
    OcupanteHabitaculo* FindOcupante(const Bicho* b) const;
    // An entity about to be deleted leaves the compartment: its occupant record and reservations go.
    void OlvidaBicho(const Bicho* b);
    int32_t GetNumAlemanes() const;
    int32_t GetNumAliados() const;
    int32_t GetNumAliados2() const;
    int32_t GetNumJugador() const;
    int32_t GetBando();
    bool HasMovidoDueno() const;
    void GuardaEstadoDueno();
    bool IsSeparadoDelSuelo() const;

    void BeginOcupantes();
    OcupanteHabitaculo* GetOcupanteActual() const;
    bool IsFinOcupantes() const { return cursor >= ocupantes.size(); }
    void NextOcupante() {
        if (cursor < ocupantes.size()) cursor++;
    }
    // The caller takes the returned record (null at the end).
    std::unique_ptr<OcupanteHabitaculo> LiberaPlazaActual();
    void EndOcupantes();

    uint8_t cargado = 0;
    Bicho* dueno = nullptr;
    Aleatorio aleatorio;
    int32_t tipo = HAB_DESCONOCIDO;
    uint32_t capacidades = 0;
    uint8_t alertado = 0;
    uint32_t numPlazas = 0;
    std::vector<PlazaHabitaculo> plazas;
    std::vector<std::unique_ptr<OcupanteHabitaculo>> ocupantes;
    int32_t animDelante = -1, animAtras = -1, animDelanteAgua = -1, animAtrasAgua = -1;
    float posEntradaDefecto[3] = {}, posSalidaDefecto[3] = {};
    uint32_t anguloEntradaDefecto = 0, anguloSalidaDefecto = 0;
    uint8_t montableConAlemanes = 0, puedeSepararse = 0, usaSalidaDefecto = 0, usaEntradaDefecto = 0,
            salidaPuntoManejo = 0, salidaFueraHab = 0, obviaBandos = 0, siempreContiene = 1, enganchaAvance = 0;
    int32_t bando = 2;
    uint8_t abandonado = 0;
    // Set by a folding boat while it is unfolded; not read by the compartment.
    uint8_t desplegado = 0;
    uint8_t valido = 0;
    size_t cursor = 0;
    int32_t bloqueos = 0;
    std::vector<ReservaHabitaculo> reservas;
    int32_t contadorCambios = 0;
    uint8_t ofreciendo = 1;
    uint8_t permiteAliados = 1, permiteAlemanes = 1;
    uint8_t memoriaGlobo = 0;
    float posDueno[3] = {};
    uint32_t anguloDueno = 0;
    uint32_t ofertaGuardada = 0;
    uint8_t ofertaRetenida = 0;

private:
    void Defectos();
    void PublicaOferta();
    void ReglaOcupacion(bool entrando);
    void AvisaSegun(bool exigeEstado);
    bool QuitaOcupante(const Bicho* b, bool limpiaPlaza);
    bool TieneConductor() const { return (capacidades & 0x4) != 0; }
    uint32_t Permiso() const { return GetPermisoTipoHab(tipo); }
    OcupanteHabitaculo* OcupanteK(int32_t k) const;
};
