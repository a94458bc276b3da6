// The entity's dummy: its record, placements and saved form.
#include "comun/JuegoInstalado.h"
#include "comun/NodosMsb.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/VolColision.h"
#include "comun/FicheroMemoria.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Gives the tests an owner standing on polygon a of scenario 0, and a second polygon b, of the
// same shape, in scenario 1. Moving a dummy from a to b is therefore a change of scenario and
// nothing else. Both polygons belong to the table t, so the pointers hold only while the fixture
// keeps it.
class DummyBicho : public PruebaNodosMsb {
protected:
    JuegoInstalado juego; // the 2D animator's animation
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Two scenarios of one square each.
        CargadorSectores c;
        ASSERT_EQ(c.Init(2), 0);
        for (int32_t i = 0; i < 2; i++) {
            auto datos = BytesSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                                     "POLIGONO 0 1 2 3 ALTURA 5 FLAGS TRANSITABLE\n");
            ASSERT_EQ(c.LoadSECDatos(i ? "DATA\\B.SEC" : "DATA\\A.SEC", datos.data(), datos.size(), i), 0);
        }
        c.Finaliza(c.GetTabla());
        // The loader is a local, so the finished table is taken out of it to outlive SetUp.
        t = c.SacaTabla();
        ASSERT_TRUE(t);
        a = t->GetSector(0)->GetPoligono(0);
        b = t->GetSector(1)->GetPoligono(0);
        // The place and angle differ from zero so that a dummy placed from its owner can be told
        // from one left at its defaults. The height 5 is that of the ground polygon.
        dueno.pos[0] = 10, dueno.pos[1] = 20, dueno.pos[2] = 5;
        dueno.poligono = a;
        dueno.angulo = 0x40000000;
    }
    std::unique_ptr<TablaSectores> t;
    PoligonoSuelo* a = nullptr;
    PoligonoSuelo* b = nullptr;
    Bicho dueno{"ESPIA"};
};

// Keeps the requests a dummy forwards. Tests lend it to a dummy and take it back before the
// dummy goes.
class AnimadorPeticiones : public Animador {
public:
    void SetAnimGiro(int32_t tipo, int32_t pedido) override { giro = {tipo, pedido}; }
    void SetAnimAvance(int32_t tipo) override { avance = tipo; }
    void SetAnimQuieto(int32_t tipo) override { quieto = tipo; }
    // The starting -1 is not among the values the tests ask for, so a request that never arrives
    // shows up. Only the last request of each kind is kept.
    std::pair<int32_t, int32_t> giro{-1, -1};
    int32_t avance = -1, quieto = -1;
};

} // namespace

// Both blocks of the description may be missing, but one that is present has to be complete and
// name a known class, or the whole load returns 1. An owner is required even for an empty
// description.
TEST_F(DummyBicho, CargaDeLaDescripcion) {
    struct Caso {
        const char* texto;
        bool conDueno;
        int resultado;
        bool grafico2d, forma;
    } casos[] = {
        {"[ ]", true, 0, false, false},
        {"[ ]", false, 1, false, false},
        {"[ .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ] ) ]", true, 0, true,
         false},
        // The 2D animator needs its animation and its volume.
        {"[ .ANIMADOR ( Animador2d [ ] ) ]", true, 1, false, false},
        {"[ .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB ] ) ]", true, 1, false, false},
        {"[ .ANIMADOR ( Animador2d [ .ANI NOEXISTE.MSB .VOL ( Cilindro [ ] ) ] ) ]", true, 1, false, false},
        {"[ .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ] ) .VOLCOLISION ( "
         "Cilindro [ .RADIO 7 .ALTURA 40 ] ) ]",
         true, 0, true, true},
        {"[ .VOLCOLISION ( Nada [ ] ) ]", true, 1, false, false},
        {"[ .VOLCOLISION ( ) ]", true, 1, false, false},
        {"[ .ANIMADOR ( Nada [ ] ) ]", true, 1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        NodoMsb* n = Nodo(c.texto);
        ASSERT_NE(n, nullptr);
        // A new dummy for each row, so nothing loaded by one description can satisfy the next.
        Dummy d;
        EXPECT_EQ(d.Load(c.conDueno ? &dueno : nullptr, n), c.resultado);
        EXPECT_EQ(d.cargado, c.resultado == 0 ? 1 : 0);
        // On the failing rows both pointers are expected null, so a graphic or shape that could
        // not be completed is not left attached.
        EXPECT_EQ(d.animador2d != nullptr, c.grafico2d);
        EXPECT_EQ(d.volcolision != nullptr, c.forma);
        EXPECT_EQ(d.flags & Dummy::FL_DUMMY_PINTABLE, 0u); // loaded hidden
        if (c.grafico2d) {
            EXPECT_EQ(d.animador2d->visible, 0);
        }
        // This also runs for the rows that fail with an owner: the dummy takes the owner's
        // polygon, position and angle even when its animator or shape then makes Load return 1.
        if (c.conDueno) {
            EXPECT_EQ(d.poligono, a);
            EXPECT_EQ(d.pos[1], 20);
            EXPECT_EQ(d.angulo, 0x40000000u);
        }
    }
}

TEST_F(DummyBicho, SetPosicionLevantaUnCilindroYCambiaDeEscenaSoloAlCambiarDeEscenario) {
    Dummy d;
    ASSERT_EQ(d.Load(&dueno, Nodo("[ .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 "
                                  "] ) ] ) .VOLCOLISION ( Cilindro [ .RADIO 7 .ALTURA 40 ] ) ]")),
              0);
    // 33 is neither of the two scenarios, so finding it unchanged after the first placement shows
    // that the graphics' scenario was not written. The dummy was already on a, the polygon it got
    // from its owner.
    d.animador2d->escenario = 33;
    // Nonzero beforehand, so that the reset by SetPosicion can be seen.
    d.sesgo = 5;
    const float p[3] = {50, 60, 5};
    d.SetPosicion(p, a, 0x1000);
    EXPECT_EQ(d.flags & (Dummy::FL_DUMMY_PINTABLE | Dummy::FL_DUMMY_VISIBLE),
              Dummy::FL_DUMMY_PINTABLE | Dummy::FL_DUMMY_VISIBLE);
    EXPECT_EQ(d.sesgo, 0u);
    EXPECT_EQ(d.animador2d->visible, 1);
    EXPECT_EQ(d.animador2d->escenario, 33); // same scenario: the graphics stay
    ASSERT_NE(d.volumen, nullptr);
    EXPECT_EQ(d.tipoVolumen, Dummy::kVolumenCilindro);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(d.volumen), "Cilindro");
    // The downcast relies on the volume being a cylinder, which the two checks before it test. Its
    // size, 7 by 40, comes from .VOLCOLISION and not from the animator's own .VOL of 12 by 10.
    const Cilindro* cilindro = static_cast<const Cilindro*>(d.volumen);
    EXPECT_EQ(cilindro->radioCilindro, 7);
    EXPECT_EQ(cilindro->altura, 40);
    EXPECT_EQ(d.volumen->pos[0], 50);
    Esfera* primero = d.volumen;
    const float q[3] = {20, 30, 9};
    // Polygon b lies in the other scenario, so this time the volume's sector, the graphics'
    // scenario and the dummy's own all have to follow it.
    d.SetPosicion(q, b, 0x2000);
    EXPECT_EQ(d.volumen, primero); // kept while of the same kind
    EXPECT_EQ(d.volumen->sector, b->GetSector()->GetIndice());
    EXPECT_EQ(d.animador2d->escenario, b->GetSector()->GetIndice());
    EXPECT_EQ(d.GetEscenario(), b->GetSector()->GetIndice());
    d.Hide();
    EXPECT_EQ(d.flags & Dummy::FL_DUMMY_PINTABLE, 0u);
    EXPECT_FALSE(d.TestVisible());
    // Hidden or not, the graphics are still brought to the dummy's place: y 30 and angle 0x2000
    // from the last SetPosicion.
    d.UpdateGrafico();
    EXPECT_EQ(d.animador2d->pos[1], 30);
    EXPECT_EQ(d.animador2d->angulo, 0x2000u);
}

// At night the dummy takes the light of its own place, not its character's, and the light lists
// it among what it lights; in the other light modes the flag is left alone.
TEST_F(DummyBicho, DeNocheLaLuzDeSuSitioLoIlumina) {
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(2);
    escenarios.numEscenarios = 2;
    // Only scenario 0 is set to night; scenario 1 keeps its default mode and serves as the day
    // case.
    escenarios.escenarios[0].modoVisual = Escenario::MODO_NOCHE;
    Mundo mundo;
    mundo.gestorEscenarios = &escenarios;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // A lamp straight above (50, 50) in scenario 0 lights a spot of radius 20 about it.
    LuzDinamica* farol = mundo.CreaLuz("FAROL", 0);
    ASSERT_NE(farol, nullptr);
    const float foco[3] = {50, 50, 200}, objetivo[3] = {50, 50, 0};
    farol->Coloca(0, foco, objetivo, 20);
    farol->Enciende(1);
    Dummy d;
    ASSERT_EQ(d.Load(&dueno, Nodo("[ ]")), 0);
    struct Caso {
        const char* nombre;
        int32_t modoLuz;
        float x;
        PoligonoSuelo* suelo;
        uint32_t antes;
        bool iluminado, listado;
    };
    // The lamp's centre is at x 50, so x 55 is 5 away and inside the radius of 20, while x 90 is
    // 40 away and outside. In light mode 1 each row starts from the opposite flag value, so a flag
    // left untouched would fail. By day the dummy counts as lit with no lamp listing it.
    const Caso casos[] = {
        {"in the spot", 1, 55, a, 0, true, true},
        {"in the dark", 1, 90, a, Dummy::FL_DUMMY_ILUMINADO, false, false},
        {"in a day scenario", 1, 90, b, 0, true, false},
        {"another light mode leaves the flag", 0, 55, a, Dummy::FL_DUMMY_ILUMINADO, true, false},
        {"another light mode leaves the flag clear", 0, 55, a, 0, false, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The same dummy goes through every row, and the second expects an empty list after the
        // first left one entry, so no listing may carry over.
        farol->Actualiza();
        mundo.modoLuz = k.modoLuz;
        d.flags = k.antes;
        d.pos[0] = k.x, d.pos[1] = 50;
        d.poligono = k.suelo;
        d.InsertaEnMundo();
        d.InsertaEnMundo(); // listed once however often it is asked
        EXPECT_EQ((d.flags & Dummy::FL_DUMMY_ILUMINADO) != 0, k.iluminado);
        // The lamp is asked through a target that carries only the dummy's address, so the answer
        // depends on that object having been listed.
        ObjetivoLuz o;
        o.objeto = &d;
        EXPECT_EQ(farol->IluminaA(&o), k.listado);
        EXPECT_EQ(farol->objetosIluminados.GetNumElementos(), k.listado ? 1 : 0);
    }
    // The lights go while g_Mundo still points at this world, and farol must not be used
    // afterwards. The scenario manager is a local lent to the world, so it is detached before both
    // are destroyed.
    mundo.BorraLuces();
    mundo.gestorEscenarios = nullptr;
    g_Mundo = anterior;
}

TEST_F(DummyBicho, CopiaPosicionQuitaElAsomado) {
    Dummy d;
    ASSERT_EQ(d.Load(&dueno, Nodo("[ ]")), 0);
    // ACTIVO is set as a bystander. The exact comparison below shows that it survives, that the
    // lean bit goes, and that CopiaPosicion, unlike SetPosicion, raises neither PINTABLE nor
    // VISIBLE.
    d.flags |= Dummy::FL_DUMMY_ASOMADO_CON_BIAS | Dummy::FL_DUMMY_ACTIVO;
    d.sesgo = 9;
    Dummy::Colocacion c;
    c.poligono = b, c.pos[0] = 1, c.pos[1] = 2, c.pos[2] = 3, c.angulo = 77;
    d.CopiaPosicion(c);
    EXPECT_EQ(d.flags, Dummy::FL_DUMMY_ACTIVO);
    EXPECT_EQ(d.poligono, b);
    EXPECT_EQ(d.pos[2], 3);
    EXPECT_EQ(d.angulo, 77u);
    EXPECT_EQ(d.sesgo, 0u);
}

TEST_F(DummyBicho, GrabacionDeGraficosYForma) {
    Dummy d;
    ASSERT_EQ(d.Load(&dueno, Nodo("[ .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 "
                                  "] ) ] ) .VOLCOLISION ( Cilindro [ .RADIO 7 .ALTURA 40 ] ) ]")),
              0);
    // A frame other than the first, so that the restored one cannot match by default.
    d.animador2d->SetFrameActual(2.0f);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(d.Serializa(1, &w), 0);

    // The written bytes go through a whole saved block: copied to a second stream, saved to a
    // memory file, rewound and loaded by a reading stream. Serializa takes 1 to write and 0 to
    // read.
    StreamGrabacionEscritura copia(16, 16);
    copia.Write(w.GetDatos(), w.GetTamano());
    FicheroMemoria f;
    ASSERT_EQ(copia.SaveBloque(&f), 0);
    f.Seek(0, Fichero::SEEK_INICIO);
    StreamGrabacionLectura r;
    ASSERT_EQ(r.LoadBloque(&f), 0);
    // This dummy never goes through Load; it only gets its owner, so the animator, its animation
    // and the shape must all be rebuilt from the stream.
    Dummy e;
    e.bicho = &dueno;
    ASSERT_EQ(e.Serializa(0, &r), 0);
    ASSERT_NE(e.animador2d, nullptr);
    EXPECT_STREQ(e.animador2d->nombre, "DESTELLO.MSB");
    EXPECT_EQ(e.animador2d->frame, 2.0f);
    EXPECT_NE(e.animador2d->GetAnimacion(), nullptr);
    ASSERT_NE(e.volcolision, nullptr);
    EXPECT_EQ(e.volcolision->GetRadio(), 7);
    EXPECT_EQ(e.volcolision->GetAltura(), 40);
    EXPECT_EQ(e.animador, nullptr);

    // A stream cut short fails the load.
    StreamGrabacionEscritura corto(16, 16);
    // The three bytes are dropped before the block is saved, so the block itself is well formed
    // and LoadBloque succeeds. The failure has to come from the dummy running out of data.
    corto.Write(w.GetDatos(), w.GetTamano() - 3);
    FicheroMemoria f2;
    ASSERT_EQ(corto.SaveBloque(&f2), 0);
    f2.Seek(0, Fichero::SEEK_INICIO);
    StreamGrabacionLectura r2;
    ASSERT_EQ(r2.LoadBloque(&f2), 0);
    Dummy g;
    EXPECT_EQ(g.Serializa(0, &r2), 1);
}

// Each request reaches the animator's operation of the same name, as the entity's own do.
TEST_F(DummyBicho, PeticionesDeGiroAvanceYQuietoLleganAlAnimador) {
    Dummy d;
    d.SetAnimGiro(2, -0x1000); // without an animator nothing happens
    d.SetAnimAvance(3);
    d.SetAnimQuieto(4);
    AnimadorPeticiones pedidos;
    d.animador = &pedidos;
    d.SetAnimGiro(2, -0x1000);
    d.SetAnimAvance(3);
    d.SetAnimQuieto(5);
    EXPECT_EQ(pedidos.giro, std::make_pair(2, -0x1000));
    EXPECT_EQ(pedidos.avance, 3);
    EXPECT_EQ(pedidos.quieto, 5);
    // The recorder is declared after the dummy and so is destroyed first; without this line the
    // dummy's destructor would find a dangling pointer.
    d.animador = nullptr;
}

// At a window with a complete frame the animator leans out of that frame; the other placements
// switch the lean off and keep the frame; a window without a frame takes the lean away.
TEST_F(DummyBicho, ElAnimadorSeAsomaPorElMarcoDeLaVentana) {
    Dummy d;
    ASSERT_EQ(d.Load(&dueno, Nodo("[ ]")), 0);
    AnimadorPeticiones an;
    d.animador = &an;
    DatosVentana v;
    v.poligono = a;
    v.pos[0] = 50, v.pos[1] = 10;
    v.tieneMarco = 1;
    // The first index of marco picks the end of the frame and the second the coordinate, so the
    // frame runs from x 40 to x 60. These become p1 and p2 of the animator's lean.
    v.marco[0][0] = 40, v.marco[1][0] = 60;
    v.alturaMarco = 30;
    d.CopiaDe(v);
    EXPECT_TRUE(d.flags & Dummy::FL_DUMMY_ASOMADO_CON_BIAS);
    EXPECT_EQ(an.GetAsomado().activo, 1);
    EXPECT_EQ(an.GetAsomado().p1[0], 40);
    EXPECT_EQ(an.GetAsomado().p2[0], 60);
    EXPECT_EQ(an.GetAsomado().altura, 30);

    Dummy::Colocacion c;
    c.poligono = a;
    d.CopiaPosicion(c);
    EXPECT_EQ(an.GetAsomado().activo, 0);
    EXPECT_EQ(an.GetAsomado().p2[0], 60) << "switched off, the frame kept";
    // Leaning again first makes sure that it is SetPosicion, and not the earlier CopiaPosicion,
    // that switches the lean off.
    d.CopiaDe(v);
    const float p[3] = {20, 20, 5};
    d.SetPosicion(p, a, 0);
    EXPECT_EQ(an.GetAsomado().activo, 0);
    EXPECT_FALSE(d.flags & Dummy::FL_DUMMY_ASOMADO_CON_BIAS);

    d.CopiaDe(v);
    v.tieneMarco = 0;
    d.CopiaDe(v);
    EXPECT_FALSE(d.flags & Dummy::FL_DUMMY_ASOMADO_CON_BIAS);
    EXPECT_EQ(an.GetAsomado().activo, 0);
    // Here p2 falls to 0, where CopiaPosicion had left it at 60: a frameless window replaces the
    // frame, the other placements only disable it.
    EXPECT_EQ(an.GetAsomado().p2[0], 0) << "a window without a frame takes the lean away";
    EXPECT_EQ(an.GetAsomado().altura, 0);
    d.animador = nullptr;
}
