// Selection areas: the hit test's steps, ownership of the volume, the saved record; climbable
// walls and line areas.
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/AreaLinea.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/MuroEncaramable.h"
#include "Juego/Volumenes/VolumenesDatos.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Serializa takes 1 to write and 0 to read. A failure is reported with EXPECT because the fatal
// ASSERT macros cannot be used in a function that returns a value.
template <class T> std::vector<uint8_t> Graba(T& v) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(v.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// A sphere that counts the outline tests it is asked.
class Contador : public Esfera {
public:
    // The count shows whether the area got as far as asking for the outline, and respuesta lets a
    // test choose the answer.
    bool TestPuntoContorno(const GEProyeccion&, const Point&, const Point&) override {
        pruebas++;
        return respuesta;
    }
    int pruebas = 0;
    bool respuesta = true;
};

} // namespace

TEST(Area, RadioAntesQueElContorno) {
    Contador v;
    v.InitRadio(10);
    Area a;
    a.volumen = &v;
    GEProyeccion p;
    p.Init(0, 0, Vec3{});
    struct Caso {
        float x, y;
        bool dentro;
        int pruebas;
    };
    // The reference point projects to (0, 0); 6, 8 lies exactly on the circle.
    const Caso casos[] = {{6, 8, true, 1}, {-10, 0, true, 1}, {7, 8, false, 0}, {-11, 0, false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        v.pruebas = 0;
        EXPECT_EQ(a.IsPuntoDentro(p, Vec2{c.x, c.y}), c.dentro);
        EXPECT_EQ(v.pruebas, c.pruebas);
    }
    v.respuesta = false;
    // The circle accepts its own centre, so this refusal comes from the outline: both tests must
    // agree.
    EXPECT_FALSE(a.IsPuntoDentro(p, Vec2{0, 0}));
    a.volumen = nullptr;
    Area vacia;
    float suelo[3];
    // With no volume there is nothing to hit and no floor point, and both calls answer false.
    EXPECT_FALSE(vacia.IsPuntoDentro(p, Vec2{0, 0}));
    EXPECT_FALSE(vacia.GetPuntoSuelo(p, Vec2{0, 0}, suelo, nullptr));
}

TEST(Area, PropiedadDelVolumen) {
    Area a;
    ASSERT_EQ(a.Reset(3), 0);
    // Reset leaves the area as owner before it has a volume, so one attached afterwards is the
    // area's to free.
    EXPECT_EQ(a.propio, 1);
    EXPECT_EQ(a.escenario, 3);
    a.volumen = RegistroVolumenes::Create("Cilindro");
    a.volumen->Load(nullptr);
    // Frees the owned volume and gives up ownership with it, which is why the next volumes in this
    // test count as not owned.
    EXPECT_EQ(a.LiberaVolumen(), 1);
    EXPECT_EQ(a.volumen, nullptr);
    EXPECT_EQ(a.propio, 0);
    // Not owned: Limpia forgets, BorraVolumen deletes all the same.
    Cilindro ajeno;
    a.volumen = &ajeno;
    a.Limpia();
    EXPECT_EQ(a.volumen, nullptr);
    a.volumen = RegistroVolumenes::Create("Esfera");
    a.BorraVolumen();
    EXPECT_EQ(a.volumen, nullptr);
}

TEST(Area, RegistroGuardado) {
    Area vacia;
    // An area that owns nothing is saved as a single zero byte, with no fields after it.
    EXPECT_EQ(Graba(vacia), std::vector<uint8_t>{0});
    Area b;
    // Filled with other values first, to show that reading the zero byte clears the fields instead
    // of leaving them.
    b.propio = 5;
    b.escenario = 9;
    auto r0 = Lector({0});
    ASSERT_EQ(b.Serializa(0, r0.get()), 0);
    EXPECT_EQ(b.propio, 0);
    EXPECT_EQ(b.escenario, 0);

    Area a;
    a.Reset(2);
    a.volumen = RegistroVolumenes::Create("Charco");
    static_cast<Charco*>(a.volumen)->InitRadio(4);
    a.flags = 0x40000;
    a.segunda = -3;
    a.tipo = 4;
    std::snprintf(a.nombre, sizeof a.nombre, "FACHADA_1");
    auto bytes = Graba(a);
    // 1 + name (4 + 7) + volume (29 + 4) + five words + 32-byte name.
    ASSERT_EQ(bytes.size(), 1u + 11 + 33 + 20 + 32);
    const size_t palabras = 1 + 11 + 33;
    // 0x40000 is stored as 00 00 04 00, so its third byte is the one to look at. Both of the first
    // two words carry it: the flags are in the record twice.
    for (size_t k : {palabras, palabras + 4}) EXPECT_EQ(bytes[k + 2], 0x04);
    Area c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(c.propio, 1);
    EXPECT_EQ(c.flags, 0x40000u);
    EXPECT_EQ(c.escenario, 2);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(c.volumen), "Charco");
    EXPECT_EQ(Graba(c), bytes);

    // An unknown class name, and a volume record cut short, fail the load and keep no volume.
    auto malo = bytes;
    // Offset 5 skips the first byte and the four-byte length, so it is the first letter of the
    // class name.
    malo[5] = 'X';
    auto corto = bytes;
    // Keeps 22 bytes: the volume's class can be read, but just 10 of its 33 bytes follow. The
    // volume begun by then must be dropped, and ownership with it.
    corto.resize(1 + 11 + 10);
    for (const auto* datos : {&malo, &corto}) {
        Area d;
        auto rd = Lector(*datos);
        EXPECT_EQ(d.Serializa(0, rd.get()), 1);
        EXPECT_EQ(d.volumen, nullptr);
        EXPECT_EQ(d.propio, 0);
    }
    // Owned without a volume: an empty class name.
    Area sin;
    sin.Reset(0);
    auto s = Graba(sin);
    // 58 bytes; the 5 is a four-byte length and the lone terminator.
    EXPECT_EQ(s.size(), 1u + 5 + 20 + 32); // the empty name keeps its terminator
    Area e;
    auto re = Lector(s);
    ASSERT_EQ(e.Serializa(0, re.get()), 0);
    EXPECT_EQ(e.volumen, nullptr);
    // Ownership without a volume survives the round trip, so it is a valid state and not a failed
    // load.
    EXPECT_EQ(e.propio, 1);
}

TEST(AreasEscenario, MuroEncaramable) {
    MuroEncaramable m;
    EXPECT_EQ(m.tipo, 2);
    // Unlike a facade area, this one accepts a null edge and still builds its wall volume.
    EXPECT_EQ(m.Load(nullptr), 0);
    EXPECT_TRUE(m.flags & 0x200);
    ASSERT_NE(m.volumen, nullptr);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(m.volumen), "Pared");
}

class AreaLineaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The line runs from the origin to (100, 0, 50), so it climbs half a unit for each unit of
        // x.
        linea.id = 7;
        linea.extremos[1][0] = 100;
        linea.extremos[1][2] = 50;
        proyeccion.Init(0, ANGULO_90 / 2, Vec3{});
    }
    LineaArea linea;
    GEProyeccion proyeccion;
};

TEST_F(AreaLineaTest, AciertoSoloHabilitadaYCerca) {
    AreaLinea a;
    ASSERT_EQ(a.Set("CUERDA", &linea), 0);
    EXPECT_EQ(a.tipo, 6);
    Vec2 sobre, lejos;
    // (50, 0, 25) is the middle of the line. Five units off in y is still close enough to hit, and
    // 20 is not.
    proyeccion.Proyecta(sobre, Vec3{50, 5, 25});
    proyeccion.Proyecta(lejos, Vec3{50, 20, 25});
    EXPECT_TRUE(a.IsPuntoDentro(proyeccion, sobre));
    EXPECT_FALSE(a.IsPuntoDentro(proyeccion, lejos));
    a.habilitada = 0;
    EXPECT_FALSE(a.IsPuntoDentro(proyeccion, sobre));
}

TEST_F(AreaLineaTest, PuntoSueloSeAcotaAlExtremoCercano) {
    AreaLinea a;
    a.Set("CUERDA", &linea);
    struct Caso {
        float x;
        float esperadoX, esperadoZ;
    };
    // The cursor's x picks the place and the line gives the height: halfway along, at 50, it is
    // 25. Beyond either end, the end itself is returned.
    const Caso casos[] = {{50, 50, 25}, {-40, 0, 0}, {300, 100, 50}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        Vec2 s;
        proyeccion.Proyecta(s, Vec3{c.x, 0, 0});
        float suelo[3];
        ASSERT_TRUE(a.GetPuntoSuelo(proyeccion, s, suelo, nullptr));
        EXPECT_NEAR(suelo[0], c.esperadoX, 0.01f);
        EXPECT_NEAR(suelo[2], c.esperadoZ, 0.01f);
    }
}

TEST_F(AreaLineaTest, GuardadoConVolumenYLinea) {
    // The lookup is a static hook shared by all line areas. It is replaced so this test needs no
    // world, and put back at the end because later tests rely on the normal one.
    auto* const buscaMundo = AreaLinea::buscaLinea;
    AreaLinea::buscaLinea = [](int32_t id) -> LineaArea* {
        // Static, so the pointer stays valid after the lambda returns.
        static LineaArea l;
        l.id = id;
        return id == 7 ? &l : nullptr;
    };
    AreaLinea a;
    a.Set("CUERDA", &linea);
    a.volumen = RegistroVolumenes::Create("LinExtru");
    // Seven different numbers, so two fields exchanged on loading would show in the byte
    // comparison below.
    static_cast<LinExtru*>(a.volumen)->Init(1, 2, 3, 4, 5, 6, 7);
    a.propio = 1;
    a.habilitada = 0;
    auto bytes = Graba(a);
    AreaLinea b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    ASSERT_NE(b.linea, nullptr);
    EXPECT_EQ(b.linea->id, 7);
    EXPECT_EQ(b.habilitada, 0);
    EXPECT_STREQ(b.nombre, "CUERDA");
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(b.volumen), "LinExtru");
    EXPECT_EQ(Graba(b), bytes);
    // A class name the registry does not hold fails and keeps no volume.
    auto malo = bytes;
    malo[5] = 'X';
    AreaLinea c;
    auto r2 = Lector(malo);
    EXPECT_EQ(c.Serializa(0, r2.get()), 1);
    EXPECT_EQ(c.volumen, nullptr);
    AreaLinea::buscaLinea = buscaMundo;
}

// A restored area finds its line among the world's line objects; a line the world lets go of is
// dropped by the world's areas that held it.
TEST_F(AreaLineaTest, LaLineaSeBuscaEnElMundo) {
    Mundo mundo;
    Mundo* const anterior = g_Mundo;
    // The normal lookup goes through g_Mundo, so this world must be the current one while areas
    // are being restored.
    g_Mundo = &mundo;
    LineaArea otra;
    otra.id = 3;
    mundo.AddLinea(&otra);
    mundo.AddLinea(&linea);
    mundo.AddLinea(&linea);
    // Adding the same line twice keeps one entry.
    EXPECT_EQ(mundo.lineas.size(), 2u);
    EXPECT_EQ(mundo.FindLinea(7), &linea);
    EXPECT_EQ(mundo.FindLinea(-1), nullptr);

    AreaLinea a;
    a.Set("CUERDA", &linea);
    const auto bytes = Graba(a);
    // Created by the registry rather than on the stack, because it is handed to the world's area
    // list below.
    auto* b = static_cast<AreaLinea*>(RegistroAreas::Create("Linea"));
    ASSERT_NE(b, nullptr);
    auto r = Lector(bytes);
    ASSERT_EQ(b->Serializa(0, r.get()), 0);
    EXPECT_EQ(b->linea, &linea);

    mundo.areas.push_back(b);
    // Removing the line also clears the pointer of each listed area that used it, so none is left
    // pointing at a line that may be gone.
    mundo.QuitaLinea(&linea);
    EXPECT_EQ(b->linea, nullptr);
    EXPECT_EQ(mundo.FindLinea(7), nullptr);
    EXPECT_EQ(mundo.FindLinea(3), &otra);
    AreaLinea c;
    auto r2 = Lector(bytes);
    // A missing line does not fail the load: the area comes back with no line, whereas a facade
    // area refuses to load without its facade.
    ASSERT_EQ(c.Serializa(0, r2.get()), 0);
    EXPECT_EQ(c.linea, nullptr);

    // The world is emptied while it is still the current one, before the previous global returns.
    mundo.Vacia();
    EXPECT_TRUE(mundo.lineas.empty());
    g_Mundo = anterior;
}
