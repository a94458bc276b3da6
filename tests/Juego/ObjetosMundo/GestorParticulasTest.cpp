// The map's particle emitters: the PARTICULAS reader's hoses, kinds and directions, a bad emitter
// skipped while the others run, and the release of every scene object.
#include "Juego/ObjetosMundo/GestorParticulas.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPuerto.h"
#include "utils/DocumentoMsb.h"

#include <string>
#include <vector>

namespace {

// Scenarios "MAR" and "DIQUE" have scenes; "VACIO" has none.
class GestorParticulasTest : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        escenarios.escenarios = std::make_unique<Escenario[]>(3);
        escenarios.numEscenarios = 3;
        const char* nombres[3] = {"MAR", "DIQUE", "VACIO"};
        // The position in this list is the scenario index the tests expect: MAR 0, DIQUE 1, VACIO
        // 2.
        for (int i = 0; i < 3; ++i) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.nombre = nombres[i];
            if (i == 2) continue;
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The emitters are released while the scenes holding their objects still exist and g_Mundo
        // is set; the parsed documents follow.
        particulas.Libera();
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // Returns the root of a parsed text, or null when it does not parse. The document is kept
    // until TearDown because the node belongs to it and dies with it.
    const NodoMsb* Seccion(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    // Counts the type 2 objects in a scene, which is where an emitter's object shows up. Valid for
    // 0 and 1 only: scenario 2 has no scene to ask.
    int32_t Objetos(int escena) {
        return escenarios.escenarios[size_t(escena)].escena->GetListaTipo(2)->GetNumElementos();
    }

    GestorEscenarios escenarios;
    Mundo mundo;
    GestorParticulas particulas;
    std::vector<DocumentoMsb*> documentos;
};

TEST_F(GestorParticulasTest, LasManguerasTomanTipoYDireccion) {
    // The hoses cover three cases: everything given but the kind, a known kind with default angle
    // and speed, and an unknown kind with a negative angle. ANGREL is added to the emitter's
    // ANGVOL.
    const NodoMsb* s = Seccion("( [ .ESC mar .POSVOL ( 10 20 0 ) .ANGVOL 90 .MANGUERAS ("
                               "  [ .POS ( 1 2 3 ) .ANGREL 90 .VEL 2 ]"
                               "  [ .POS ( 0 0 0 ) .TIPO HUMO_TREN ]"
                               "  [ .POS ( 0 0 0 ) .TIPO NO_EXISTE .ANGREL -90 ] ) ] )");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(particulas.Load(s), 0);
    ASSERT_TRUE(particulas.IsActivo());
    ASSERT_EQ(particulas.GetNumEmisores(), 1);
    const EmisorParticulas* e = particulas.GetEmisor(0);
    ASSERT_TRUE(e->IsCreado());
    EXPECT_EQ(e->GetEscenario(), 0);
    // 90 degrees is a quarter of the 32-bit turn.
    EXPECT_EQ(e->angulo, 0x40000000u);
    EXPECT_FLOAT_EQ(e->pos[1], 20.0f);
    ASSERT_EQ(e->GetNumParticulas(), 3u);
    // One scene object serves the whole emitter, not one per hose.
    EXPECT_EQ(Objetos(0), 1);

    struct Caso {
        int32_t tipo;
        float vel[3];
    };
    // Heading 0 points along x and 90 along y. The first hose faces 180 degrees at speed 2, giving
    // (-2, 0); the second keeps the emitter's 90 at speed 1, giving (0, 1); the third ends at 0,
    // giving (1, 0). A missing kind and an unknown one fall back to different values.
    const Caso casos[] = {
        {CHAPOTEO_ESTELA_EMBARCACION, {-2.0f, 0.0f, 0.0f}}, // no TIPO; 90 + 90 degrees at speed 2
        {HUMO_TREN, {0.0f, 1.0f, 0.0f}},                    // default speed along the heading
        {CHAPOTEO_ESTELA, {1.0f, 0.0f, 0.0f}},              // unknown kind; 90 - 90 degrees
    };
    for (uint32_t j = 0; j < 3; j++) {
        SCOPED_TRACE(j);
        const ParticulaEmisor* p = e->GetParticula(j);
        EXPECT_TRUE(p->activa);
        EXPECT_EQ(p->tipo, casos[j].tipo);
        // A tolerance is needed because the sine and cosine of these angles do not come out as
        // exact zeros in floating point.
        for (int k = 0; k < 3; k++) EXPECT_NEAR(p->vel[k], casos[j].vel[k], 1e-5f);
    }
    EXPECT_FLOAT_EQ(e->GetParticula(0)->pos[2], 3.0f);

    particulas.Update();
    EXPECT_GT(e->GetReloj(), 0) << "the tick steps the emitter";
    particulas.Libera();
    EXPECT_EQ(particulas.GetNumEmisores(), 0);
    EXPECT_EQ(Objetos(0), 0) << "the scene object goes with the emitter";
}

TEST_F(GestorParticulasTest, UnEmisorMaloSeSaltaYLosDemasFuncionan) {
    // Each text is put ahead of a good DIQUE emitter. One bad hose spoils its whole emitter, even
    // next to a good one, and the last text is a bare number instead of a block.
    const char* malos[] = {
        "[ .POSVOL ( 0 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ]",                         // no ESC
        "[ .ESC NADA .POSVOL ( 0 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ]",               // unknown scenario
        "[ .ESC VACIO .POSVOL ( 0 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ]",              // scenario without scene
        "[ .ESC MAR .POSVOL ( 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ]",                  // two numbers
        "[ .ESC MAR .POSVOL ( 0 0 0 ) ]",                                                  // no hoses
        "[ .ESC MAR .POSVOL ( 0 0 0 ) .MANGUERAS ( ) ]",                                   // empty hoses
        "[ .ESC MAR .POSVOL ( 0 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] [ .POS ( 1 ) ] ) ]", // a bad hose
        "7",
    };
    // Load runs again on the same manager with no Libera between rounds, so DIQUE's count of one
    // object also shows that each read lets go of the previous emitters.
    for (const char* malo : malos) {
        SCOPED_TRACE(malo);
        const std::string texto =
            std::string("( ") + malo + " [ .ESC DIQUE .POSVOL ( 5 5 5 ) .MANGUERAS ( [ .POS ( 0 0 0 ) .VEL 3 ] ) ] )";
        const NodoMsb* s = Seccion(texto.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(particulas.Load(s), 0) << "a bad emitter never fails the mission";
        // A bad emitter keeps its slot without being created, so indices still follow the order of
        // the document.
        ASSERT_EQ(particulas.GetNumEmisores(), 2);
        EXPECT_FALSE(particulas.GetEmisor(0)->IsCreado());
        EXPECT_TRUE(particulas.GetEmisor(1)->IsCreado());
        EXPECT_TRUE(particulas.IsActivo());
        EXPECT_EQ(Objetos(0), 0) << "the bad emitter holds no scene object";
        EXPECT_EQ(Objetos(1), 1);
        particulas.Update();
        EXPECT_GT(particulas.GetEmisor(1)->GetReloj(), 0);
        // Update passes over the emitter that was not created, and its clock stays at zero.
        EXPECT_EQ(particulas.GetEmisor(0)->GetReloj(), 0);
    }
}

TEST_F(GestorParticulasTest, SinEmisoresNadaSeActiva) {
    // An empty list and an empty block both count as having no emitters, and neither is an error.
    for (const char* texto : {"( )", "[ ]"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(particulas.Load(Seccion(texto)), 0);
        EXPECT_FALSE(particulas.IsActivo());
        EXPECT_EQ(particulas.GetNumEmisores(), 0);
        // A tick with nothing loaded has to be accepted as well.
        particulas.Update();
    }
    // A mission without the section hands over null, which reads as success with nothing active.
    EXPECT_EQ(particulas.Load(nullptr), 0);
    EXPECT_FALSE(particulas.IsActivo());
}

TEST_F(GestorParticulasTest, UnaSegundaLecturaSueltaLaPrimera) {
    const char* texto = "( [ .ESC MAR .POSVOL ( 0 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ] )";
    particulas.Load(Seccion(texto));
    particulas.Load(Seccion(texto));
    // One object and not two: the second read released the first one's emitter before adding its
    // own.
    EXPECT_EQ(Objetos(0), 1);
    // A read whose only emitter is bad still discards the earlier ones. The manager is active only
    // if at least one emitter was created, so it ends inactive with the scene empty.
    EXPECT_EQ(particulas.Load(Seccion("( [ .ESC NADA ] )")), 0);
    EXPECT_FALSE(particulas.IsActivo());
    EXPECT_EQ(Objetos(0), 0);
}

// The harbour's outflow: one emitter in PUERTO1 with its shower and steam hoses.
TEST_F(MundoPuerto, LaSalidaDelMuelleEchaAguaYVapor) {
    // This test uses the world built by its fixture instead of the handmade scenarios above, so it
    // checks the harbour's own data.
    ASSERT_TRUE(mundo.gestoresMapa && mundo.gestoresMapa->particulas);
    const GestorParticulas& g = *mundo.gestoresMapa->particulas;
    EXPECT_TRUE(g.IsActivo());
    ASSERT_EQ(g.GetNumEmisores(), 1);
    const EmisorParticulas* e = g.GetEmisor(0);
    ASSERT_TRUE(e->IsCreado());
    // The index is looked up by name, so the check does not depend on the order of the scenarios.
    EXPECT_EQ(e->GetEscenario(), mundo.FindIndiceEscenario("PUERTO1"));
    ASSERT_EQ(e->GetNumParticulas(), 2u);
    EXPECT_EQ(e->GetParticula(0)->tipo, CHAPOTEO_DUCHA);
    EXPECT_NEAR(e->GetParticula(0)->vel[1], 2.0f, 1e-5f);
    EXPECT_EQ(e->GetParticula(1)->tipo, HUMILLO);
}

} // namespace

// A saved game's load lets the emitters go with the scenes and the restore makes them again, the
// same hoses in the same directions; a bad block stays left out.
TEST_F(GestorParticulasTest, SoltarYRehacerDevuelveLosMismosEmisores) {
    // The middle emitter names the scenario without a scene, so it must fail both in the first
    // read and when the emitters are made again.
    const NodoMsb* s = Seccion("( [ .ESC mar .POSVOL ( 10 20 0 ) .ANGVOL 90 .MANGUERAS ("
                               "  [ .POS ( 1 2 3 ) .ANGREL 90 .VEL 2 ] [ .POS ( 0 0 0 ) .TIPO HUMO_TREN ] ) ]"
                               "  [ .ESC vacio .POSVOL ( 0 0 0 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ]"
                               "  [ .ESC dique .POSVOL ( 5 5 5 ) .MANGUERAS ( [ .POS ( 0 0 0 ) ] ) ] )");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(particulas.Load(s), 0);
    ASSERT_EQ(particulas.GetNumEmisores(), 3);
    EXPECT_EQ(Objetos(0), 1);
    EXPECT_EQ(Objetos(1), 1);

    // Drops the emitters and their scene objects but keeps what Recrea needs to make them again;
    // Libera, used at the end, forgets that too.
    particulas.SueltaEmisores();
    EXPECT_FALSE(particulas.IsActivo());
    EXPECT_EQ(particulas.GetNumEmisores(), 0);
    EXPECT_EQ(Objetos(0), 0);
    EXPECT_EQ(Objetos(1), 0);

    // No section is passed in: the emitters come from what the earlier Load left behind.
    particulas.Recrea();
    ASSERT_TRUE(particulas.IsActivo());
    ASSERT_EQ(particulas.GetNumEmisores(), 3);
    EXPECT_EQ(Objetos(0), 1);
    EXPECT_EQ(Objetos(1), 1);
    // The failed emitter holds slot 1 again, which keeps DIQUE at slot 2 as before.
    EXPECT_FALSE(particulas.GetEmisor(1)->IsCreado());
    const EmisorParticulas* e = particulas.GetEmisor(0);
    ASSERT_TRUE(e->IsCreado());
    ASSERT_EQ(e->GetNumParticulas(), 2u);
    // Same sum as on the first read: 90 + 90 degrees at speed 2 points along negative x. A
    // relative angle lost or added twice would show here.
    EXPECT_NEAR(e->GetParticula(0)->vel[0], -2.0f, 1e-5f);
    EXPECT_NEAR(e->GetParticula(0)->vel[1], 0.0f, 1e-5f);
    EXPECT_EQ(particulas.GetEmisor(2)->GetEscenario(), 1);

    // Released for good, nothing comes back.
    particulas.Libera();
    // After Libera there is nothing to rebuild from, so this call must leave the manager empty and
    // inactive.
    particulas.Recrea();
    EXPECT_EQ(particulas.GetNumEmisores(), 0);
    EXPECT_FALSE(particulas.IsActivo());
}
