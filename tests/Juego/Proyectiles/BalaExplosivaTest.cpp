// Exploding projectiles' base, the weapon kinds' table and the binocular gauge's rectangle.
#include "Juego/Proyectiles/BalaExplosiva.h"

#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporEsconditeFosa.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/Interfaz/VentanaInfoPrismaticos.h"
#include "Juego/Proyectiles/TiposArmaDisparador.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Stands in for a concrete projectile so that the tests can drive the base class's Init, Update,
// Dispara and Para on their own. It takes any target, does nothing on a hit and answers zero for
// both parameters and the kind, so what the base tests observe comes from the base alone.
class BalaPrueba : public BalaExplosiva {
public:
    bool IsObjetivoValido(Bicho*) override { return true; }
    void ImpactaBicho(Bicho*) override {}
    float GetParametroA() const override { return 0.0f; }
    float GetParametroB() const override { return 0.0f; }
    int32_t GetValor() const override { return 0; }
};

// Init answers 0 when it takes the projectile and 1 when it refuses. The first row is the good
// call; each of the others spoils one argument, a null polygon, shooter or position, or a dummy of
// 1, so a refusal can be traced to that argument.
TEST(BalaExplosiva, InitPideTiradorPosicionPoligonoYDummy) {
    Bicho tirador("TIRADOR1");
    PoligonoSuelo pol;
    const float p[3] = {1.0f, 2.0f, 3.0f};
    struct Caso {
        Bicho* b;
        const float* pos;
        PoligonoSuelo* pol;
        uint8_t dummy;
        int resultado;
    };
    const Caso casos[] = {
        {&tirador, p, &pol, 0, 0},       {&tirador, p, nullptr, 0, 1}, {nullptr, p, &pol, 0, 1},
        {&tirador, nullptr, &pol, 0, 1}, {&tirador, p, &pol, 1, 1},
    };
    for (const Caso& c : casos) {
        BalaPrueba b;
        EXPECT_EQ(b.Init(c.b, c.pos, c.pol, 0, c.dummy, 0, 0, 0, 0), c.resultado);
        // Only an accepted Init leaves the projectile active. It is idle and without a sector
        // either way: being taken does not start it, Dispara does.
        EXPECT_EQ(b.activo, c.resultado == 0 ? 1 : 0);
        EXPECT_EQ(b.ocioso, 1);
        EXPECT_EQ(b.indiceSector, -1);
    }
    BalaPrueba b;
    ASSERT_EQ(b.Init(&tirador, p, &pol, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(b.GetTirador(), &tirador);
    b.Update();
    b.Dispara(0);
    // This is read after both an Update on the idle projectile and the shot, so ticks has to be 0
    // once the shot is made.
    EXPECT_EQ(b.ticks, 0);
    EXPECT_EQ(b.flagDisparo, 1);
    b.Update();
    b.Dispara(1);
    // The flag is the opposite of Dispara's argument: 0 sets it to 1, and 1 clears it.
    EXPECT_EQ(b.flagDisparo, 0);
    // Para tells whether there was something to stop: 1 for the active projectile, then 0 because
    // the first call already stopped it.
    EXPECT_EQ(b.Para(), 1);
    EXPECT_EQ(b.Para(), 0);
}

TEST(BalaExplosiva, TiradorQueSeVaDejaLaReferenciaVacia) {
    BalaPrueba b;
    PoligonoSuelo pol;
    const float p[3] = {};
    {
        // The shooter lives in this inner block, so it is destroyed while the projectile still
        // refers to it. GetTirador must then answer null and not the old address.
        Bicho tirador("TIRADOR1");
        ASSERT_EQ(b.Init(&tirador, p, &pol, 0, 0, 0, 0, 0, 0), 0);
    }
    EXPECT_EQ(b.GetTirador(), nullptr);
}

// Keeps the hits it receives: the order kind and parameter, and the source.
class BlancoBala : public Bicho {
public:
    explicit BlancoBala(const char* n, int32_t bandoActual = 1, int32_t original = 1) : Bicho(n) {
        bando = bandoActual;
        bandoOriginal = original;
    }
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        // Only event 5 is read as a hit, because the cast below is valid just for a parameter that
        // holds the address of a MensajeImpacto.
        if (evento != 5) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        // The fields are copied out, so the test keeps no pointer to the message after the call. A
        // hit without a template is kept as -1 and -1, which sets it apart from real orders.
        golpes.push_back({m->plantilla ? m->plantilla->datos.tipo : -1,
                          m->plantilla ? m->plantilla->datos.cantidad : -1, m->tirador});
    }
    struct Golpe {
        int32_t tipo, cantidad;
        Bicho* tirador;
    };
    std::vector<Golpe> golpes;
};

TEST(BalaExplosiva, CadaClaseGolpeaALosBandosDeSuTabla) {
    struct Caso {
        int32_t bando, original;
        bool tipo0, tipo1, tipo2;
    };
    // Type 0 wants a current side of 1 or 2 and an original side other than 0, so 2/2 is hit and
    // 2/0 is not. Type 1 looks at the current side alone and hits 0 and 2; type 2 hits only 1.
    // Side 3 is hit by none.
    const Caso casos[] = {
        {0, 0, false, true, false},
        {1, 1, true, false, true},
        {2, 2, true, true, false},
        // A disguised ally: side 1 now, side 0 at heart.
        {1, 0, false, false, true},
        {2, 0, false, true, false},
        {3, 3, false, false, false},
    };
    BalaExplosivaTipo0 b0;
    BalaExplosivaTipo1 b1;
    BalaExplosivaTipo2 b2;
    EXPECT_EQ(b0.GetValor(), 0);
    EXPECT_EQ(b1.GetValor(), 1);
    EXPECT_EQ(b2.GetValor(), 2);
    for (const Caso& c : casos) {
        // The trace joins both sides in one number: 20 is side 2 now, 0 originally.
        SCOPED_TRACE(c.bando * 10 + c.original);
        BlancoBala b("BLANCO", c.bando, c.original);
        EXPECT_EQ(b0.IsObjetivoValido(&b), c.tipo0);
        EXPECT_EQ(b1.IsObjetivoValido(&b), c.tipo1);
        EXPECT_EQ(b2.IsObjetivoValido(&b), c.tipo2);
    }
    // A null target is refused, not dereferenced.
    EXPECT_FALSE(b1.IsObjetivoValido(nullptr));
    EXPECT_FLOAT_EQ(b1.GetParametroA(), 10.0f);
    EXPECT_FLOAT_EQ(b1.GetParametroB(), 15.0f);
}

TEST(BalaExplosiva, LanzamientoYFinTrasSieteTicks) {
    Bicho tirador("TIRADOR1");
    PoligonoSuelo pol;
    // A flat polygon whose height is c: whatever the x and y, the floor lies at 12, below the
    // launch height of 30.
    pol.flags |= PoligonoSuelo::kPlano;
    pol.c = 12.0f;
    const float p[3] = {1.0f, 2.0f, 30.0f};
    BalaExplosivaTipo1 b;
    // Without shooter, point or polygon: refused.
    EXPECT_EQ(b.Init(nullptr, p, &pol, 6, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(b.Init(&tirador, nullptr, &pol, 6, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(b.Init(&tirador, p, nullptr, 6, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(b.activo, 0);
    // Drawn, outside any scenario: refused, and stopped.
    EXPECT_EQ(b.Init(&tirador, p, &pol, 6, 0, 0, 1, 0, 0), 1);
    EXPECT_EQ(b.activo, 0);
    EXPECT_FALSE(b.IsDibujada());
    // Not drawn: launched at the point as given, or dropped onto the floor.
    ASSERT_EQ(b.Init(&tirador, p, &pol, 6, 0, 0, 0, 0, 0), 0);
    EXPECT_FLOAT_EQ(b.pos[2], 30.0f);
    // The sixth argument asks for the drop onto the floor, which takes the height from 30 to 12.
    // The eighth and ninth are kept as conValor and valor. The projectile is still active from the
    // call before, so Init also has to work without a Para in between.
    ASSERT_EQ(b.Init(&tirador, p, &pol, 6, 0, 1, 0, 1, 51), 0);
    EXPECT_FLOAT_EQ(b.pos[2], 12.0f);
    EXPECT_EQ(b.plantilla, 6);
    EXPECT_EQ(b.conValor, 1);
    EXPECT_EQ(b.valor, 51);
    EXPECT_EQ(b.ocioso, 1);
    // The shot starts the explosion and clears ocioso, which is what the loop below waits to see
    // set again.
    b.Dispara(0);
    EXPECT_EQ(b.explotando, 1);
    EXPECT_EQ(b.ocioso, 0);
    EXPECT_EQ(b.flagDisparo, 1);
    int ticks = 0;
    // The limit of 100 ends the loop if the projectile never becomes idle; the test then fails on
    // the count and does not hang.
    while (!b.ocioso && ticks < 100) {
        b.Update();
        ticks++;
    }
    EXPECT_EQ(ticks, BalaExplosivaComun::kTicksVida);
    EXPECT_EQ(b.explotando, 0);
}

TEST(BalaExplosiva, GolpeaUnaSolaVezConSuOrdenYSuTirador) {
    // The shooter is on side 0, while the targets below take the default side 1 that type 0 hits.
    // Whatever is spared is therefore spared for its state or its kind, not for its side.
    BlancoBala tirador("TIRADOR1", 0, 0);
    PoligonoSuelo pol;
    const float p[3] = {};
    BalaExplosivaTipo0 b;
    ASSERT_EQ(b.Init(&tirador, p, &pol, 6, 0, 0, 0, 1, 51), 0);
    b.Dispara(0);
    BlancoBala uno("UNO"), dos("DOS"), intocable("INTOCABLE"), escondite("ESCONDITE"), fosa("FOSA");
    // This bit is the only difference between this target and "uno", so it alone accounts for the
    // missing hit.
    intocable.flagsEstado = 0x40000000;
    // Hiding places with nobody of another side inside are spared.
    escondite.tipo = ComporEscondite::kTipo;
    fosa.tipo = ComporEsconditeFosa::kTipoFosa;
    // The spared targets go first on purpose: flagTipo still at 0 afterwards shows that they do
    // not use up the projectile's single hit.
    for (BlancoBala* x : {&intocable, &escondite, &fosa}) b.ImpactaBicho(x);
    EXPECT_EQ(b.flagTipo, 0);
    b.ImpactaBicho(&uno);
    // "dos" is as valid a target as "uno", but the hit is spent by then and nothing reaches it.
    b.ImpactaBicho(&dos);
    ASSERT_EQ(uno.golpes.size(), 1u);
    // The order's kind comes from row 6 of the template table, the number given to Init, while the
    // amount is the 51 passed with conValor at 1.
    EXPECT_EQ(uno.golpes[0].tipo, GetFilaPlantillaOrden(6).tipo);
    EXPECT_EQ(uno.golpes[0].cantidad, 51);
    EXPECT_EQ(uno.golpes[0].tirador, &tirador);
    EXPECT_TRUE(dos.golpes.empty());
    EXPECT_TRUE(intocable.golpes.empty() && escondite.golpes.empty() && fosa.golpes.empty());
    EXPECT_EQ(b.flagTipo, 1);
}

TEST(BalaExplosiva, CargadaNoSeDibujaYAcabaConSuCuenta) {
    Mundo mundo;
    // The world is a global pointer, so the previous one is kept here and put back at the end for
    // the tests that follow.
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho tirador("TIRADOR1");
    RegistraBichos(mundo, {&tirador});
    // The vertices are listed as 0 1 3 2 to go round the 100 by 100 square; 0 1 2 3 would cross
    // over itself. The launch point 10, 10, 0 lies inside it.
    auto fuente =
        CargaFuenteSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(fuente);
    // The world only borrows the table, which "fuente" owns. "fuente" is declared later and so
    // destroyed first, which is why the pointer is cleared at the end.
    mundo.tablaSectores = fuente.get();
    PoligonoSuelo* pol = fuente->GetSector(0)->GetPoligono(0);
    const float p[3] = {10, 10, 0};
    BalaExplosivaTipo2 b;
    ASSERT_EQ(b.Init(&tirador, p, pol, 6, 0, 0, 0, 0, 0), 0);
    b.Dispara(0);
    // Two ticks before saving take the countdown from 7 to the 5 expected after loading, so a load
    // that started it afresh would be noticed.
    b.Update();
    b.Update();
    const auto bytes = GrabaBloque(b);
    BalaExplosivaTipo2 c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_FALSE(c.IsDibujada());
    EXPECT_EQ(c.cuenta, 5);
    EXPECT_EQ(c.plantilla, 6);
    // Saving the loaded projectile must give the same bytes, which also covers the saved fields
    // that are not compared by name.
    EXPECT_EQ(GrabaBloque(c), bytes);
    int ticks = 0;
    while (!c.ocioso && ticks < 100) {
        c.Update();
        ticks++;
    }
    // Two ticks were spent before saving, so the loaded projectile may not last longer than a full
    // life.
    EXPECT_LE(ticks, BalaExplosivaComun::kTicksVida);

    // Bad input: a countdown past 7 or below 0, a template outside the table, a projectile that
    // neither runs nor is done, a cut block.
    struct Caso {
        const char* nombre;
        size_t desdeFinal; // offset from the end of the word to change
        int32_t valor;
    };
    const Caso casos[] = {{"countdown 8", 4, 8}, {"countdown -1", 4, -1}, {"template 25", 8, 25}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        auto m = bytes;
        // The countdown is the block's last word and the template the one before it, hence the
        // offsets 4 and 8 from the end. Each row changes one word of a good block and leaves the
        // rest valid.
        std::memcpy(&m[m.size() - k.desdeFinal], &k.valor, 4);
        BalaExplosivaTipo2 d;
        auto rm = Lector(m);
        EXPECT_EQ(d.Serializa(0, rm.get()), 1);
        EXPECT_EQ(d.activo, 0);
    }
    {
        BalaExplosivaTipo2 quieta;
        ASSERT_EQ(quieta.Init(&tirador, p, pol, 6, 0, 0, 0, 0, 0), 0);
        // Accepted but never fired, then forced out of idle: a state that saves without complaint
        // and that loading must turn down.
        quieta.ocioso = 0;
        const auto q = GrabaBloque(quieta);
        BalaExplosivaTipo2 d;
        auto rq = Lector(q);
        EXPECT_EQ(d.Serializa(0, rq.get()), 1);
    }
    auto cortado = bytes;
    cortado.pop_back();
    BalaExplosivaTipo2 e;
    auto rc = Lector(cortado);
    EXPECT_EQ(e.Serializa(0, rc.get()), 1);
    // The world lets go of the shooter before the locals are destroyed, and only then is the
    // previous world put back.
    VaciaBichos(mundo);
    mundo.tablaSectores = nullptr;
    g_Mundo = anterior;
}

// A saved burst: its presence byte, first image and time left, each checked before the burst is
// made again; without a scene a sound one loads and the projectile goes on without it.
TEST(BalaExplosiva, LaRafagaCargadaSeCompruebaAntesDeHacerse) {
    Bicho tirador("TIRADOR1");
    PoligonoSuelo pol;
    const float p[3] = {};
    // Six bytes: presence, image, then the time as a float at offset 2, copied with memcpy because
    // that offset is not aligned for a float.
    auto Rafaga = [](uint8_t hay, uint8_t imagen, float tiempo) {
        std::vector<uint8_t> v = {hay, imagen, 0, 0, 0, 0};
        std::memcpy(&v[2], &tiempo, 4);
        return v;
    };
    // Each refused row breaks one condition and keeps the others good: 7.5 fails on the time
    // alone, with image 0 and a running projectile. The accepted 3.5 lies within the range above 0
    // and up to 7. The cut row ends inside the time.
    const struct {
        const char* nombre;
        std::vector<uint8_t> datos;
        bool corriendo;
        int esperado;
    } casos[] = {
        {"none", {0}, true, 0},
        {"sound, no scene", Rafaga(1, 2, 3.5f), true, 0},
        {"presence byte 2", Rafaga(2, 0, 1.0f), true, 1},
        {"image 3", Rafaga(1, 3, 1.0f), true, 1},
        {"time 0", Rafaga(1, 0, 0.0f), true, 1},
        {"time past 7", Rafaga(1, 0, 7.5f), true, 1},
        {"time not a number", Rafaga(1, 0, std::nanf("")), true, 1},
        {"projectile not running", Rafaga(1, 0, 1.0f), false, 1},
        {"cut", {1, 0, 0}, true, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        BalaExplosivaTipo1 b;
        ASSERT_EQ(b.Init(&tirador, p, &pol, 6, 0, 0, 0, 0, 0), 0);
        // Without the shot the projectile is accepted but idle, and then even a well-formed burst
        // is refused.
        if (c.corriendo) b.Dispara(0);
        auto r = Lector(c.datos);
        EXPECT_EQ(b.SerializaRafaga(0, r.get()), c.esperado);
        EXPECT_FALSE(b.IsDibujada());
    }
    // A kind that draws none takes only an absent burst.
    BalaPrueba sinRafaga;
    auto r0 = Lector({0});
    EXPECT_EQ(sinRafaga.SerializaRafaga(0, r0.get()), 0);
    // The presence byte is enough for the refusal; no image or time follows it in this stream.
    auto r1 = Lector({1});
    EXPECT_EQ(sinRafaga.SerializaRafaga(0, r1.get()), 1);
}

TEST(TiposArmaDisparador, NombresEIdsDeTexto) {
    EXPECT_EQ(GetNumTiposArmaDisparador(), 22);
    struct Caso {
        int32_t i;
        const char* nombre;
        const char* id;
    };
    // Valid kinds run from 0 to 21. Both 22 and -1 give the same answers as kind 0, an empty name
    // and "ANUL", so callers get a usable string for an index out of range.
    const Caso casos[] = {
        {0, "", "ANUL"},
        {3, "COMANDO_PISTOLAS", "A2PI"},
        {8, "ARMA_ALEMAN_RIFLEF", "ARIF"},
        {17, "CHUSMA_METRALLETA", "ARMZ"},
        {21, "CHUSMA_GRANADA_GRANADERO", "AGRA"},
        {22, "", "ANUL"},
        {-1, "", "ANUL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.i);
        EXPECT_STREQ(GetNombreTipoArma(c.i), c.nombre);
        EXPECT_STREQ(GetNombreTipoArmaDisparador(c.i), c.nombre);
        EXPECT_STREQ(GetIdTextoTipoArma(c.i), c.id);
    }
    TablaCadenas t;
    const char texto[] = "AARP Arpon\r\nANUL -\r\n";
    t.LoadTexto(texto, std::strlen(texto));
    // Kind 19 is looked up through its text id, AARP, which the small table above pairs with
    // "Arpon".
    EXPECT_STREQ(GetTextoTipoArma(19, &t), "Arpon");
}

TEST(VentanaInfoPrismaticos, RectanguloDelIndicador) {
    struct Caso {
        int32_t a, b;
        bool dibuja;
        int32_t ancho;
    };
    // The width is 40 * b / a held to 40: 5 of 10 gives 20, and 20 of 10 stays at 40. With b at 0
    // or below, or a at 0, nothing is drawn, so a zero a is never a divisor that matters.
    const Caso casos[] = {{10, 10, true, 40}, {10, 5, true, 20},  {10, 0, false, 0},
                          {0, 5, false, 0},   {10, 20, true, 40}, {10, -5, false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.a * 100 + c.b);
        GERectangulo r{};
        EXPECT_EQ(VentanaInfoPrismaticos::GetRectIndicador(c.a, c.b, 40, 8, 100, 50, r), c.dibuja);
        // The rectangle is compared only when one is drawn. Just its width follows a and b;
        // position and height are the same in each drawn case.
        if (c.dibuja) {
            EXPECT_EQ(r.ancho, c.ancho);
            EXPECT_EQ(r.x, 105);
            EXPECT_EQ(r.y, 121);
            EXPECT_EQ(r.alto, 8);
        }
    }
}

} // namespace
