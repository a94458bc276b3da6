// The mission statistics: limits read from SCORE, ratings, the weighted score, ranks and the save.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks how a mission's statistics become ratings from 1 to 5, a weighted score and a rank.
// Limits are read from a SCORE text for one difficulty, counters are set by hand or fed through
// hits and deaths, and each rating places a counter between its two limits. In these results 0
// means a concept that does not count and 255 one that cannot be rated. The later tests cover
// ranks, which depend on points alone, and the save, where the fixed record comes before the list
// of visited scenarios.
const char* const kScore = "[ .SCORE ("
                           " [ .DIFICULTAD FACIL .BAJAS ( 1 2 ) ]"
                           " [ .DIFICULTAD NORMAL .DANO_RECIBIDO ( 300 0 ) .BAJAS ( 0 10 ) .VECES_VISTO ( 5 0 )"
                           "   .TIEMPO_EMPLEADO ( [ .HORAS 0 .MINUTOS 10 .SEGUNDOS 0 ]"
                           "                      [ .HORAS 0 .MINUTOS 30 .SEGUNDOS 0 ] ) ]"
                           " ) ]";

// Reads from a buffer it does not own, so the bytes must outlive the reader. A read past the end
// copies what is left, marks the error and returns the shorter count.
class LectorMemoria : public StreamGrabacion {
public:
    LectorMemoria(const uint8_t* d, int32_t n) : datos(d), tamano(n) {}
    int32_t Read(void* buffer, int32_t n) override {
        const int32_t k = n < tamano - pos ? n : tamano - pos;
        std::memcpy(buffer, datos + pos, size_t(k));
        pos += k;
        if (k < n) MarcaError("short");
        return k;
    }
    void Write(const void*, int32_t) override {}
    // Lets a loader compare a count with the bytes left before it trusts that count.
    int64_t GetRestante() const override { return tamano - pos; }
    const uint8_t* datos;
    int32_t tamano;
    int32_t pos = 0;
};

// Keeps the parsed document alive while its SCORE node is in use, because the node belongs to the
// document. The document is declared after the parser and so is destroyed before it. The node
// stays null if parsing fails.
struct Score {
    ParserMsb parser;
    std::unique_ptr<DocumentoMsb> doc;
    const NodoMsb* nodo = nullptr;
    explicit Score(const char* texto) {
        doc.reset(parser.ParseTexto(texto, nullptr));
        if (doc) nodo = doc->GetRaiz()->FindTag("SCORE");
    }
};

// Builds statistics for three scenarios with the chosen concepts scored; difficulty 0 is easy, 1
// normal and 2 hard. The parsed text dies on return, so the result can only rely on what Load took
// from it.
EstadisticasMision Puntuada(uint32_t conceptos, int32_t dificultad = 1) {
    Score s(kScore);
    EstadisticasMision e;
    EXPECT_NE(s.nodo, nullptr);
    e.Load(s.nodo, dificultad, 3);
    e.contexto.conocida = true;
    e.contexto.conceptos = conceptos;
    e.amordazados = 0;
    return e;
}

} // namespace

TEST(EstadisticasMision, LeeLosLimitesDeLaDificultad) {
    EstadisticasMision e = Puntuada(0);
    // Times become ticks at 25 per second: 10 minutes x 60 x 25 = 15000, and 30 minutes give
    // 45000.
    EXPECT_EQ(e.limitesTiempo[0], 15000u);
    EXPECT_EQ(e.limitesTiempo[1], 45000u);
    EXPECT_EQ(e.limitesDano[0], 300u);
    EXPECT_EQ(e.limitesBajas[1], 10u);
    // The text has no pair of its own for this limit or the next one; both take the 0 to 10 of
    // BAJAS.
    EXPECT_EQ(e.limitesSinDisparar[1], 10u);
    EXPECT_EQ(e.limitesAmordazados[1], 10u);
    EXPECT_EQ(e.limitesVisto[0], 5u);
    EXPECT_EQ(e.limitesInvalidos, 0);
    ASSERT_EQ(e.visitados.size(), 3u);
    EXPECT_EQ(e.visitados[0], 'N');

    // The easy entry lacks most pairs: the score is refused; no entry for hard leaves every pair 0.
    EstadisticasMision facil = Puntuada(PUNTUA_BAJAS, 0);
    EXPECT_EQ(facil.limitesInvalidos, 1);
    EXPECT_EQ(facil.CalculaPuntuacion(), 255);
    EstadisticasMision dificil = Puntuada(PUNTUA_BAJAS, 2);
    EXPECT_EQ(dificil.limitesInvalidos, 0);
    // Both limits are 0, and a pair without a span cannot be rated, although the limits are not
    // flagged as invalid.
    EXPECT_EQ(dificil.TestBajas(), 255);
}

TEST(EstadisticasMision, NotaEnAmbosSentidos) {
    struct Caso {
        uint32_t p, q, x;
        int esperada;
    };
    // The span is cut into five steps, here 30000 / 5 = 6000: 27000 is two steps past 15000 and
    // rates 2. Results stay within 1 and 5, even outside the limits. When the first limit is the
    // larger one, lower values rate better.
    const Caso casos[] = {
        {15000, 45000, 15000, 1},
        {15000, 45000, 45000, 5},
        {15000, 45000, 100, 1},
        {15000, 45000, 99999, 5},
        {15000, 45000, 21000, 1},
        {15000, 45000, 27000, 2},
        // 4.995 steps of 6000 past the first limit rate 5, 4.9 steps rate 4.
        {15000, 45000, 44970, 5},
        {15000, 45000, 44400, 4},
        {45000, 15000, 15000, 5},
        {45000, 15000, 10000, 5},
        {45000, 15000, 45000, 1},
        {45000, 15000, 50000, 1},
        {7, 7, 7, 255},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.q << " " << c.x);
        EXPECT_EQ(EstadisticasMision::Nota(c.p, c.q, c.x), c.esperada);
    }
}

TEST(EstadisticasMision, ComponentesYEscenarios) {
    EstadisticasMision sin = Puntuada(0);
    EXPECT_EQ(sin.TestTiempo(), 0);
    EXPECT_EQ(sin.TestEscenariosVisitados(), 0);

    EstadisticasMision e = Puntuada(0xFF);
    e.ticks = 45000;
    EXPECT_EQ(e.TestTiempo(), 5);
    EXPECT_EQ(e.TestEscenariosVisitados(), 1);
    e.MarcaEscenarioVisitado(0);
    // Only 0, 1 and 2 exist here, so -1 and 3 must be ignored and a single visit counts.
    e.MarcaEscenarioVisitado(-1);
    e.MarcaEscenarioVisitado(3);
    EXPECT_EQ(e.TestEscenariosVisitados(), 2); // 1 x 5 / 2
    e.MarcaEscenarioVisitado(2);
    // Two visits reach the top, 2 x 5 / 2 = 5, although scenario 1 was never marked.
    EXPECT_EQ(e.TestEscenariosVisitados(), 5);

    // With a single scenario, one less than the count would be a divisor of 0, so this case needs
    // its own result: 1 before the visit and 5 after it.
    EstadisticasMision uno;
    uno.Load(nullptr, 1, 1);
    uno.contexto.conocida = true;
    uno.contexto.conceptos = PUNTUA_ESCENARIOS;
    EXPECT_EQ(uno.TestEscenariosVisitados(), 1);
    uno.MarcaEscenarioVisitado(0);
    EXPECT_EQ(uno.TestEscenariosVisitados(), 5);

    struct Caso {
        uint32_t total, conseguidos;
        int esperada;
    };
    // The rating is achieved x 5 / total, rounded down: 5 x 5 / 12 gives 2. None achieved still
    // rates 1, while a mission without such objectives gives 0.
    const Caso objetivos[] = {{12, 5, 2}, {12, 0, 1}, {12, 12, 5}, {0, 0, 0}};
    for (const Caso& c : objetivos) {
        SCOPED_TRACE(c.conseguidos);
        e.contexto.objetivosSecundarios = c.total;
        e.contexto.objetivosConseguidos = c.conseguidos;
        EXPECT_EQ(e.GetNotaObjetivosSecundarios(), c.esperada);
    }
}

TEST(EstadisticasMision, PuntuacionSumaSinDesbordarUnByte) {
    EstadisticasMision e = Puntuada(0xFF);
    for (int32_t& p : e.contexto.pesos) p = 10;
    e.contexto.objetivosSecundarios = 1;
    e.contexto.objetivosConseguidos = 1;
    // Each counter is put at its best limit. Damage and sightings stay at 0, which is already the
    // best end of their reversed pairs, 300 to 0 and 5 to 0.
    e.ticks = 45000;
    e.muertes[2] = 10;
    e.bajasSilenciosas = 10;
    e.amordazados = 10;
    e.MarcaEscenarioVisitado(0);
    e.MarcaEscenarioVisitado(1);
    EXPECT_EQ(e.SumaPonderaciones(), 80);
    // Eight ratings of 5 weighing 10: 400 / 80 = 5 (a byte sum would give 144 / 80 = 1).
    EXPECT_EQ(e.CalculaPuntuacion(), 5);

    // Without secondary objectives their weight does not count.
    e.contexto.objetivosSecundarios = 0;
    // Rating and weight drop out together: 350 / 70 is still 5. Keeping the weight would give 350
    // / 80, which rounds down to 4.
    EXPECT_EQ(e.SumaPonderaciones(), 70);
    EXPECT_EQ(e.CalculaPuntuacion(), 5);
}

// Counters are indexed by side: 0 for allies, 1 for TPB_CHUSMA, 2 for Germans. The type wins over
// the side, since chusma is set up as an ally yet is counted under 1.
TEST(EstadisticasMision, ImpactosYMuertesPorBando) {
    EstadisticasMision e;
    Bicho aliado, chusma, enemigo, otroEnemigo;
    aliado.bando = aliado.bandoOriginal = BANDO_ALIADO;
    chusma.bando = chusma.bandoOriginal = BANDO_ALIADO;
    chusma.tipo = TPB_CHUSMA;
    enemigo.bando = enemigo.bandoOriginal = BANDO_ALEMAN;
    otroEnemigo.bando = otroEnemigo.bandoOriginal = BANDO_ALEMAN;
    enemigo.vida = 9;

    PlantillaOrden golpe;
    golpe.datos = {2, 0, DANO_MITAD, 0};
    e.AddBaja(aliado, enemigo, golpe);
    EXPECT_EQ(e.impactosHechos[0], 1);
    // DANO_MITAD takes half of the victim's life in whole numbers, so 9 gives 4.
    EXPECT_EQ(e.danoRecibido[2], 4);
    EXPECT_EQ(e.bajasSilenciosas, 1);

    e.AddBaja(enemigo, otroEnemigo, golpe); // same index: nothing
    EXPECT_EQ(e.impactosHechos[2], 0);
    // This 1 is left from the ally's blow; a hit within one side adds neither to the hits made nor
    // to those received.
    EXPECT_EQ(e.impactosRecibidos[2], 1);

    PlantillaOrden disparo;
    disparo.datos = {7, 0, DANO_RESTA, 30};
    e.AddBaja(enemigo, chusma, disparo);
    EXPECT_EQ(e.danoRecibido[1], 30);

    e.AddBajaBicho(enemigo);
    // From here on silent kills and bajasContando stand still, while the deaths per side keep
    // growing.
    e.ParaCuenta();
    e.AddBaja(aliado, enemigo, golpe);
    e.AddBajaBicho(otroEnemigo);
    e.AddBajaBicho(chusma);
    EXPECT_EQ(e.muertes[2], 2);
    EXPECT_EQ(e.bajasContando, 1);
    EXPECT_EQ(e.bajasSilenciosas, 1);
    EXPECT_EQ(e.muertes[1], 1);

    // 90000 ticks are one hour and 61 x 25 are one minute and one second. The last 12 ticks are
    // less than a second and are dropped.
    e.ticks = 90000 + 61 * 25 + 12;
    uint32_t h = 0, m = 0, s = 0;
    e.GetTiempo(h, m, s);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(m, 1u);
    EXPECT_EQ(s, 1u);
}

TEST(EstadisticasMision, Rangos) {
    struct Caso {
        uint32_t puntos;
        int32_t rango;
    };
    // Checks both sides of the first and last thresholds: 2 points stay at rank 0 and 3 reach rank
    // 1, 47 give 9 and 48 give 10. Rank 10 is the ceiling.
    const Caso casos[] = {{0, 0}, {2, 0}, {3, 1}, {47, 9}, {48, 10}, {1000, 10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.puntos);
        EXPECT_EQ(GetRangoPuntos(c.puntos), c.rango);
    }
    // The key number is the rank plus one, so rank 1 is R002. Rank 0 and ranks above 10 fall back
    // to R000.
    EXPECT_STREQ(GetClaveRango(1), "R002");
    EXPECT_STREQ(GetClaveRango(10), "R011");
    EXPECT_STREQ(GetClaveRango(0), "R000");
    EXPECT_STREQ(GetClaveRango(11), "R000");

    TablaCadenas tabla;
    const std::string texto = "R000 Recluta\nR002 Soldado\nR011 General\n";
    tabla.LoadTexto(texto.data(), texto.size());
    TablaCadenas* anterior = g_TablaCadenas;
    g_TablaCadenas = &tabla;
    EXPECT_STREQ(GetNombreRango(1), "Soldado");
    EXPECT_STREQ(GetNombreRango(10), "General");
    EXPECT_STREQ(GetNombreRango(0), "Recluta");
    EXPECT_STREQ(GetNombreRango(11), "Recluta");
    // The table is local, so the global pointer must be put back before it is destroyed. The
    // checks above are EXPECT, which do not leave the test early and skip this.
    g_TablaCadenas = anterior;
}

// The profile's rank comes from the points the profile counts at the current difficulty.
TEST(EstadisticasMision, RangoDelPerfilPorSusPuntos) {
    struct Servicios : ServiciosMision {
        int32_t dificultad = 0;
        uint32_t puntos[3] = {};
        int32_t GetDificultad() override { return dificultad; }
        uint32_t GetPuntosPerfil(int32_t d) override { return d >= 0 && d < 3 ? puntos[d] : 0; }
    } servicios;
    servicios.puntos[0] = 2;
    servicios.puntos[1] = 14;
    servicios.puntos[2] = 48;
    EXPECT_EQ(GetRangoPerfil(), 0) << "the neutral services know no profile";
    SetServiciosMision(&servicios);
    const int32_t esperados[3] = {0, 4, 10};
    for (int32_t d = 0; d < 3; d++) {
        servicios.dificultad = d;
        EXPECT_EQ(GetRangoPerfil(), esperados[d]) << d;
    }
    // The service is a local object too; leaving it installed would give later tests a dangling
    // pointer.
    SetServiciosMision(nullptr);
}

TEST(EstadisticasMision, GrabaYCargaElRegistro) {
    EstadisticasMision e = Puntuada(0);
    e.ticks = 1234;
    e.muertes[3] = 2;
    e.MarcaEscenarioVisitado(1);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(e.SerializaRegistro(1, &w), 0);
    EXPECT_EQ(w.GetTamano(), EstadisticasMision::kTamanoRegistro);
    // The visited list follows the record with one byte per scenario, hence the 3 extra bytes.
    ASSERT_EQ(e.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), EstadisticasMision::kTamanoRegistro + 3);
    // The low byte of the ticks is at offset 16: 1234 is 0x04D2, so 0xD2 = 210 is expected.
    EXPECT_EQ(w.GetDatos()[16], 1234 % 256);
    EXPECT_EQ(w.GetDatos()[156], 3);

    EstadisticasMision c;
    LectorMemoria r(w.GetDatos(), w.GetTamano());
    // The record must be read first, because it brings the scenario count that tells Serializa how
    // many visited marks to read.
    ASSERT_EQ(c.SerializaRegistro(0, &r), 0);
    ASSERT_EQ(c.Serializa(0, &r), 0);
    EXPECT_EQ(c.ticks, 1234u);
    EXPECT_EQ(c.muertes[3], 2);
    EXPECT_EQ(c.limitesTiempo[1], 45000u);
    EXPECT_EQ(std::string(c.visitados.begin(), c.visitados.end()), "NSN");

    // A scenario count past the end of the save is refused.
    std::vector<uint8_t> roto(w.GetDatos(), w.GetDatos() + EstadisticasMision::kTamanoRegistro);
    // Raising the second byte of the count turns 3 into 3 + 256 = 259, while the copy ends with
    // the record and holds no visited marks.
    roto[157] = 1;
    EstadisticasMision d;
    LectorMemoria r2(roto.data(), int32_t(roto.size()));
    EXPECT_EQ(d.SerializaRegistro(0, &r2), 1);
    EXPECT_EQ(d.numEscenarios, 0);
}
