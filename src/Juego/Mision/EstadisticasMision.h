// The running mission's statistics and score: counters fed by the mission, the limits of the
// chosen difficulty from the mission's "SCORE" section, the ratings 1..5 of the scored components,
// the weighted score, and the player ranks by points.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class ParametrosGlobales;
class PlantillaOrden;
class StreamGrabacion;

// Scored components, by their bit in the mission list's "CONCEPTOS_PUNTUA".
enum : uint32_t {
    PUNTUA_TIEMPO = 0x01,
    PUNTUA_OBJETIVOS = 0x02,
    PUNTUA_BAJAS = 0x04,
    PUNTUA_SIN_DISPARAR = 0x08,
    PUNTUA_AMORDAZADOS = 0x10,
    PUNTUA_DANO = 0x20,
    PUNTUA_VISTO = 0x40,
    PUNTUA_ESCENARIOS = 0x80,
};

constexpr int32_t kNumConceptosPuntua = 8;
// The weight parameter of each component, in the order of the bits above.
extern const char* const kPonderacionesPuntua[kNumConceptosPuntua];

// What the score needs to know of the mission list, the global weights and the player's
// objectives; the mission fills it.
struct ContextoPuntuacion {
    bool conocida = false;       // a mission list and a current mission in it are known
    uint32_t conceptos = 0;      // the entry's "CONCEPTOS_PUNTUA"
    bool tipoChichinabo = false; // the entry's "TIPO_MISION" is "CHICHINABO"
    bool carpetaRY = false;      // the mission's folder is "RY"
    bool premioRecogido = false; // folder "RY" and every collectable found
    int32_t pesos[kNumConceptosPuntua] = {};
    uint32_t objetivosSecundarios = 0;
    uint32_t objetivosConseguidos = 0;

    // Takes the eight weights from the global parameters; a missing one weighs 0.
    void LeePesos(const ParametrosGlobales& parametros);
};

class EstadisticasMision {
public:
    static constexpr int32_t kTamanoRegistro = 162;
    static constexpr uint32_t kBitAmordazado = 0x08000000;

    EstadisticasMision() { Reset(); }

    void Reset();
    // Resets, then reads the limits of difficulty "dificultad" (0..2) from the SCORE node (may be
    // null) and makes one 'N' per scenario. Always 0.
    int Load(const NodoMsb* score, int32_t dificultad, int32_t numEscenarios, bool completadaAntes = true);
    // Load for the running mission: the current difficulty, the world's scenarios, the profile's
    // record, then the context.
    int LoadMision(const NodoMsb* score);
    // The mission's campaign entry and the global weights, asked again (a restored game's record
    // comes without them); the objective counts and the collectables are the mission's to set.
    void LeeContexto();
    void Libera();

    void CuentaTick() { ticks++; }
    void AddBaja(const Bicho& atacante, const Bicho& victima, const PlantillaOrden& orden);
    void AddBajaBicho(const Bicho& b);
    void AddAlarma() { alarmas++; }
    void AddCarga() { cargas++; }
    void ParaCuenta() { contando = 0; }
    void MarcaEscenarioVisitado(int32_t i);
    void GetTiempo(uint32_t& horas, uint32_t& minutos, uint32_t& segundos) const;
    int32_t GetCargas() const { return cargas; }
    // Counts the enemies of the world's character list that are gagged.
    void ActualizaBajas();

    // Ratings 1..5; 0 when the component is not scored, 255 for degenerate limits.
    uint8_t TestTiempo();
    uint8_t TestDanoRecibido();
    uint8_t TestBajas();
    uint8_t TestBajasSinDisparar();
    uint8_t TestAmordazados();
    uint8_t TestVecesVisto();
    uint8_t TestEscenariosVisitados();
    uint8_t GetNotaObjetivosSecundarios();
    // The weighted mean rating 0..5; 255 when the limits are invalid.
    uint8_t CalculaPuntuacion();
    int32_t SumaPonderaciones() const;
    bool HayPremio() const;

    // The fixed record (162 bytes, field by field) and the visited array after it.
    int SerializaRegistro(int grabar, StreamGrabacion* s);
    int Serializa(int grabar, StreamGrabacion* s);

    // The rating of x between the limit that rates 1 and the one that rates 5.
    static uint8_t Nota(uint32_t p, uint32_t q, uint32_t x);

    ContextoPuntuacion contexto;

    uint8_t cargado = 0;
    uint8_t contando = 1;
    int32_t bajasContando = 0;
    int32_t bajasSilenciosas = 0;
    int32_t alarmas = 0;
    uint32_t ticks = 0;
    int32_t cargas = 0;
    int32_t amordazados = -1;
    int32_t muertes[4] = {};
    int32_t impactosRecibidos[4] = {};
    int32_t impactosHechos[4] = {};
    int32_t danoRecibido[4] = {};
    int32_t danoHecho[4] = {};
    uint32_t limitesTiempo[2] = {};
    uint32_t limitesDano[2] = {};
    uint32_t limitesBajas[2] = {};
    uint32_t limitesSinDisparar[2] = {};
    uint32_t limitesAmordazados[2] = {};
    uint32_t limitesVisto[2] = {};
    int32_t numEscenarios = 0;
    uint8_t completadaAntes = 1;
    uint8_t limitesInvalidos = 0;
    std::vector<uint8_t> visitados;

private:
    bool Puntua(uint32_t bit) const { return contexto.conocida && (contexto.conceptos & bit); }
    int32_t Amordazados();
};

// The casualty index of a character: 0 squad and allies, 1 crowd, 2 enemy, 3 neutral.
int32_t IndiceBaja(const Bicho& b, int32_t bando);

// Rank 0..10 of a total of points.
int32_t GetRangoPuntos(uint32_t puntos);
// The current profile's rank at the current difficulty, from the points the profile counts.
int32_t GetRangoPerfil();
// The title text of a rank from the string table ("R000" for ranks outside 1..10).
const char* GetNombreRango(int32_t rango);
// The key of that title text.
const char* GetClaveRango(int32_t rango);
