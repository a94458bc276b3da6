// One player profile: name, identifier, difficulty, ranks, the records of the missions reached,
// the already-introduced flags and the saved-game slots; and the campaign rules that fill it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class EscritorBytes;
class LectorBytes;
class Mundo;

constexpr int kNumDificultades = 3;
constexpr int kNumResultados = 9;
constexpr int kNumHuecosNuevos = 10;
constexpr size_t kTamRegistroMision = 188;

enum EstadoMision : int32_t { kMisionNoDisponible = 0, kMisionAlcanzada = 1, kMisionAbierta = 2 };

struct RegistroMision {
    std::string mis;
    std::string dir;
    int32_t bonus[kNumDificultades] = {};
    int32_t puntuacion[kNumDificultades] = {};
    int32_t tiempo[kNumDificultades] = {};
    int32_t secundarios[kNumDificultades] = {};
    int32_t dano[kNumDificultades] = {};
    int32_t bajas[kNumDificultades] = {};
    int32_t bajasSinDisparar[kNumDificultades] = {};
    int32_t amordazados[kNumDificultades] = {};
    int32_t vecesVisto[kNumDificultades] = {};
    int32_t escenarios[kNumDificultades] = {};
    int32_t cuenta[kNumDificultades] = {};
    int32_t mejorTiempo[kNumDificultades][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    int32_t estado[kNumDificultades] = {};

    // The nine results in their order: score, time, secondary objectives, damage, kills, kills
    // without shooting, gagged, times seen, scenarios visited.
    int32_t* Resultado(int k);
};

struct HuecoPartida {
    std::optional<std::string> descripcion;
    std::optional<std::string> hora;
    std::optional<std::string> fecha;
};

// The nine results of a won mission, in the order of RegistroMision::Resultado.
struct ResultadosMision {
    int32_t v[kNumResultados] = {};
};

// How reading one profile record ended.
enum ResultadoLecturaPerfil { kPerfilLeido = 0, kPerfilCortado = 1, kPerfilInvalido = 2, kPerfilVacio = 3 };

class Perfil {
public:
    int Init(const char* nombre, int32_t id);
    void Free();

    // Reads one record. kPerfilCortado: the bytes end or lie about a length, so nothing after it
    // can be found; kPerfilInvalido: the record was read to its end but holds a bad mission
    // record; kPerfilVacio: the bare identifier -1. Without "completa" the campaign rules wait for
    // CompletaCarga (the whole mission names come later in the file).
    ResultadoLecturaPerfil Load(LectorBytes& r, bool completa = true);
    // Opens the campaign's first or next missions for a profile just read.
    void CompletaCarga();
    void Save(EscritorBytes& w) const;

    RegistroMision* FindMision(const char* mis, const char* dir) const;
    HuecoPartida* GetHueco(int indice) const;
    int32_t GetNumHuecos() const { return int32_t(huecos.size()); }
    void AddHueco(const char* descripcion, const char* fecha, const char* hora);
    void SetMisionPartidaRed(const char* texto);
    void SetClavePartidaRed(const char* texto);
    // Sets in the world every already-introduced entity kind the flag words hold.
    void AplicaFlags(Mundo& mundo) const;
    // The flag words become the world's already-introduced marks of kinds 0 to 129, in five words.
    void TomaFlags(const Mundo& mundo);

    // Campaign progress, at the current difficulty.
    RegistroMision* AddMision(const char* dir, const char* mis, const ResultadosMision& valores, int32_t bonus,
                              int32_t cuenta, int32_t horas, int32_t minutos, int32_t segundos, int32_t estado);
    void ActualizaMision(RegistroMision* r, const ResultadosMision& valores, int32_t bonus, int32_t cuenta,
                         int32_t horas, int32_t minutos, int32_t segundos, int32_t estado);
    void NormalizaEstados(RegistroMision* r);
    void HaceDisponibles(int d);
    void HaceDisponiblesTodas();
    void RegistraResultado(const char* dir, const char* mis, const ResultadosMision& resultados,
                           const char* dirSiguiente, const char* misSiguiente);
    void AbreTrasDependiente(const char* mis, const char* dir);
    void ActualizaRango();
    int32_t GetRango() const;
    int32_t GetRangoAnterior() const;
    bool CuentaParaRango(const RegistroMision* r) const;
    // The points of the rank at d: the best scores of the records that count.
    uint32_t GetPuntosRango(int d) const;
    int32_t GetBonusMision() const;
    int32_t CuentaBonus(int d) const;

    bool cargado = false;
    std::vector<std::unique_ptr<RegistroMision>> misiones;
    std::vector<std::unique_ptr<HuecoPartida>> huecos;
    std::string nombre;
    int32_t id = -1;
    int32_t dificultad = 0;
    std::optional<std::string> claveRed;
    std::optional<std::string> misionRed;
    int32_t rangoAnterior[kNumDificultades] = {};
    int32_t rango[kNumDificultades] = {};
    std::vector<uint32_t> flags;

private:
    void AddPrimeraMision();
};

// A mission record keeps each name as a table index or up to four characters; a longer name is
// kept whole after the profiles (see Perfiles::Save). True when the record's value holds it whole.
bool NombreCabeEnRegistro(const std::string& nombre, bool esDir);
// True when the whole name is the one a record's shortened name was taken from.
bool NombreAcortadoDe(const std::string& acortado, const std::string& entero, bool esDir);

// Condition for recording results: no developer mode, no network client, a main mission of the
// campaign.
bool PuedeRegistrarMision(const char* mis, const char* dir);
