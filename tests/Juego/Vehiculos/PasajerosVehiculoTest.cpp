// The mounts' passenger manager: the options, boarding, the per-tick placement of the seated, the
// lying zone, leaving and the saved block.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts raw bytes through a real save and load: they are written to a stream, saved as a block in a
// memory file, and read back after rewinding. Cut or altered bytes thus reach the reader inside a
// properly framed block, and it is Serializa that has to notice the damage. The caller owns the
// returned reader.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueMontura(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

class Monturas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        anterior = g_Mundo;
        // The world is a global, so the previous one is kept in anterior and put back by TearDown.
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&caballo, &jinete});
        sectores = CargaFuenteSector(FuentePuerto());
        ASSERT_TRUE(sectores);
        muelle = sectores->GetSector(0)->GetPoligono(kMuelle);
        caballo.animador = &animador;
        caballo.habitaculo = &hab;
        caballo.poligono = muelle;
        caballo.pos[0] = 100, caballo.pos[1] = 100, caballo.pos[2] = muelle->c;
        caballo.angulo = 0x40000000u; // facing +y
        hab.cargado = 1;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        hab.plazas[0].pintada = 1;
        hab.plazas[0].posDentro[0] = 10;
        hab.plazas[0].anguloDentro = 0x20000000u;
        // Entry 2 is the one filled in here. The tests use it as the valid boarding animation and
        // take 3 and 100 as unusable ones.
        hab.plazas[0].entradas[2] = {1, 5};
        jinete.interaccion = &uso;
    }
    // The entities point at fixture members, so those links are cut before VaciaBichos removes the
    // entities from the world. The documents go back to the parser before the parser itself is
    // released.
    void TearDown() override {
        jinete.interaccion = nullptr;
        // An unloaded entity does not free the lying zone it was given.
        RegistroVolumenes::Destruye(jinete.zonaSeleccion);
        jinete.zonaSeleccion = nullptr;
        caballo.animador = nullptr;
        caballo.habitaculo = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
    }
    // The document is kept until TearDown instead of being freed here. A failed ASSERT leaves this
    // helper but not the test that called it.
    void Carga(const std::string& opciones) {
        DocumentoMsb* d = parser.ParseTexto(("[ " + opciones + " ]").c_str(), nullptr);
        ASSERT_NE(d, nullptr);
        documentos.push_back(d);
        ASSERT_EQ(m.Init(d->GetRaiz()), 0);
        ASSERT_EQ(m.SetVehiculo(&caballo), 0);
    }
    // Links the rider, the place and the mount by hand, without telling the manager; the tests do
    // that with SubePasajero. The list in hab owns the occupant, so the returned pointer is good
    // until ocupantes is cleared.
    OcupanteHabitaculo* Monta() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &jinete, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = 1;
        hab.plazas[0].ocupante = o.get();
        jinete.dentroDe = &caballo;
        hab.ocupantes.push_back(std::move(o));
        return hab.ocupantes.back().get();
    }
    // The notice copies what it needs from the occupant before clearing the list destroys it. The
    // place keeps ocupada at 1 on purpose, so that the tests can see the manager release it.
    AvisoBajada Desmonta(OcupanteHabitaculo* o, bool animado, float x) {
        AvisoBajada a{};
        a.bicho = o->bicho, a.marcaB = o->marcaB, a.numPlaza = o->numPlaza;
        a.hayAnimacion = 1, a.engancha = animado ? 1 : 0, a.animacion = 6;
        a.pos[0] = x, a.pos[1] = 100, a.angulo = 0x80000000u;
        hab.plazas[0].ocupante = nullptr;
        hab.ocupantes.clear();
        return a;
    }

    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> sectores;
    PoligonoSuelo* muelle = nullptr;
    Bicho caballo{"CABALLO1"};
    Bicho jinete{"COMANDO"};
    InteraccionBicho uso;
    Animador animador;
    Habitaculo hab;
    PasajerosVehiculo m;
};

} // namespace

TEST_F(Monturas, LosSentadosSeColocanSoloSinAnimacionesPendientes) {
    // The mount faces +y, a quarter turn, so the seat offset (10, 0) becomes (0, 10) and the rider
    // lands at (100, 110). The angles add up: 0x40000000 + 0x20000000 = 0x60000000.
    struct Caso {
        const char* opciones;
        float x, y;
        uint32_t angulo;
    } casos[] = {
        {"", 100, 100, 0x40000000u},                              // at the mount
        {".POS_PASAJEROS_DIFERENCIADA 1", 100, 110, 0x60000000u}, // at the seat offset, turned
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        Carga(c.opciones);
        OcupanteHabitaculo* o = Monta();
        AvisoSubida a{o, 2, 1};
        EXPECT_EQ(m.SubePasajero(&a, false), 0); // before the first update: at once
        EXPECT_EQ(jinete.angulo, caballo.angulo);
        m.Update();
        EXPECT_NEAR(jinete.pos[0], c.x, 1e-3f);
        EXPECT_NEAR(jinete.pos[1], c.y, 1e-3f);
        EXPECT_EQ(jinete.angulo, c.angulo);
        // A jump-off pending: the seated keep their last position.
        caballo.pos[0] = 120;
        Bicho otro("OTRO");
        RegistraBichos(mundo, {&otro});
        // The pending exit is put straight into the list, with restantes at 5 so that it outlasts
        // the single update below.
        m.saliendo.push_back({});
        m.saliendo.back().bicho = &otro, m.saliendo.back().restantes = 5;
        m.Update();
        EXPECT_NEAR(jinete.pos[0], c.x, 1e-3f);
        // The entry points at otro, which dies at the end of this pass, so it is dropped first.
        m.saliendo.clear();
        caballo.pos[0] = 100;
        QuitaBicho(mundo, &otro);
        hab.plazas[0].ocupante = nullptr;
        hab.ocupantes.clear();
    }
}

TEST_F(Monturas, SubidaAnimadaYTumbadoConSuZona) {
    Carga(".PASAJEROS_TUMBADOS 1");
    // Boarding before the first update is immediate; this call makes the animated path reachable.
    m.Update();
    OcupanteHabitaculo* o = Monta();
    AvisoSubida invalida{o, 3, 1};
    EXPECT_EQ(m.SubePasajero(&invalida, false), 1); // seated at once
    EXPECT_TRUE(m.IsVacio());
    ASSERT_NE(jinete.zonaSeleccion, nullptr);
    // An animation number of 100 must get the same answer as the unfilled entry 3.
    AvisoSubida fuera{o, 100, 1};
    EXPECT_EQ(m.SubePasajero(&fuera, false), 1);
    AvisoSubida a{o, 2, 1};
    EXPECT_EQ(m.SubePasajero(&a, false), 0);
    EXPECT_FALSE(m.IsVacio());
    EXPECT_EQ(o->marcaB, 1);
    EXPECT_EQ(m.SubePasajero(&a, false), 1); // already boarding
    m.Update();
    EXPECT_TRUE(m.IsVacio());
    EXPECT_EQ(o->marcaB, 0);
}

TEST_F(Monturas, BajadaEnElPuntoOJuntoALaMontura) {
    struct Caso {
        bool animado;
        // An exit point at x 130 is used as given. One at -9000 is refused and the rider ends at
        // the mount's own x, 100, with or without an animation.
        float x, esperado;
    } casos[] = {{false, 130, 130}, {false, -9000, 100}, {true, 130, 130}, {true, -9000, 100}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.animado);
        Carga("");
        OcupanteHabitaculo* o = Monta();
        AvisoSubida s{o, 0, 0};
        ASSERT_EQ(m.SubePasajero(&s, false), 0);
        AvisoBajada a = Desmonta(o, c.animado, c.x);
        EXPECT_EQ(m.BajaPasajero(&a), 1);
        if (c.animado) {
            // An animated exit holds the place until an update finishes it; the plain one has
            // released it by the time BajaPasajero returns.
            EXPECT_EQ(hab.plazas[0].ocupada, 1);
            m.Update();
        }
        EXPECT_TRUE(m.IsVacio());
        EXPECT_EQ(hab.plazas[0].ocupada, 0);
        EXPECT_EQ(jinete.pos[0], c.esperado);
        EXPECT_TRUE(jinete.visible);
    }
}

TEST_F(Monturas, BloqueGrabadoIdaYVueltaYDanado) {
    Carga(".PASAJEROS_TUMBADOS 1 .PASAJEROS_ORDENADOS_POR_ARRIBA 1");
    // Without this update the boarding would end at once and entrando would have nothing to save.
    m.Update();
    AvisoSubida a{Monta(), 2, 1};
    ASSERT_EQ(m.SubePasajero(&a, false), 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    PasajerosVehiculo h;
    auto r = LeeBloqueMontura(bytes);
    ASSERT_EQ(h.Serializa(0, r.get()), 0);
    EXPECT_EQ(h.vehiculo, &caballo);
    ASSERT_EQ(h.entrando.size(), 1u);
    EXPECT_EQ(h.entrando[0].animacion, 2);
    EXPECT_EQ(h.tumbados, 1);
    EXPECT_EQ(h.porArriba, 1);
    EXPECT_EQ(h.enMarcha, 0); // not saved: a boarding right after a load is immediate
    // Saving the copy again and comparing bytes also covers the saved fields that are not checked
    // one by one.
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(h.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    size_t cierre = 0;
    // Searches backwards from the last position where four bytes fit, so the first hit is the
    // closing tag. Position 0 is left out, and a result of 0 means not found.
    for (size_t i = bytes.size() - 4; i > 0 && !cierre; i--)
        if (std::memcmp(&bytes[i], "PASA", 4) == 0) cierre = i;
    ASSERT_GT(cierre, 0u);
    std::vector<uint8_t> mal = bytes;
    mal[cierre + 3] = 'X';
    PasajerosVehiculo d;
    auto rm = LeeBloqueMontura(mal);
    EXPECT_EQ(d.Serializa(0, rm.get()), 1);
    EXPECT_EQ(d.cargado, 0);
    EXPECT_TRUE(d.IsVacio());
    // The cuts leave nothing, two bytes, half the block, and all but the last byte. Even the last
    // one must fail and leave the manager unloaded.
    for (size_t n : {size_t(0), size_t(2), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(n);
        PasajerosVehiculo e;
        auto rc = LeeBloqueMontura(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(n)));
        EXPECT_EQ(e.Serializa(0, rc.get()), 1);
        EXPECT_EQ(e.cargado, 0);
    }
}
