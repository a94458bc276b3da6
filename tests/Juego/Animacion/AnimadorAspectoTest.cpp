// The animator's looks: forced nodes against the animation's lists, geometry and aspects, shadow
// and box, cache flags, selection circle, head icon, flash and their saved form.
#include "Juego/Animacion/Animador.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloPrueba.h"
#include "Juego/Mision/TablaIconos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Opciones.h"

#include "comun/StreamsGrabacion.h"

#include <memory>
#include <vector>

namespace {

// Bones of the test model: 0 "Bip01", 1 "Bip01 Pelvis", 2 "bip01 head", 3 "Bip01 Spine1",
// 4 "Soplete"; geometries 0 "Cuerpo", 1 "SOMBRA", 2 "Quemado", 3 "OFICINISTA"; materials 0 "Piel",
// 1 "Ropa", 2 "Tizne".
constexpr uint32_t kPelvis = 1u << 1, kCabeza = 1u << 2, kEspalda = 1u << 3, kSoplete = 1u << 4;

// Checks how an animator's model looks by driving it through its public calls and reading the
// outcome from the test model's controller and the scene object's slots. The fixture builds a
// world with one 3D scene and writes ASP.ANI; a test then calls Carga, starts sections with Juega
// and compares node mask, geometry, shadow or attached objects. Several parts are reached through
// globals: SetUp installs the manager and the world before any load, tests that need options
// install their own, and TearDown clears all three.
class AspectoAnimador : public Representaciones {
protected:
    void SetUp() override {
        Representaciones::SetUp();
        SetGestorRepresentaciones(&gestor);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
        e.tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        // The defaults light pelvis and spine, and each section then changes something different:
        // QUIETO_DE_PIE adds the head, ANDAR takes the spine away and adds Soplete at tick 2,
        // CORRER brings the aspect Quemado and drops the shadow, NADAR has a separate shadow and
        // is advanced by hand. The masks and geometries expected below follow from these lists, so
        // a change here moves them too.
        EscribeSecs("ASP.ANI",
                    {".SEC QUIETO_DE_PIE .CICLICA 1 .ENCIENDE ( \"bip01 head\" )",
                     ".SEC ANDAR .CICLICA 1 .APAGA ( \"Bip01 Spine1\" ) .PORTICK ( [ .TICK 2 .ENCIENDE ( Soplete ) ] )",
                     ".SEC CORRER .ASPECTO Quemado .APAGASOMBRA 1", ".SEC NADAR .SOMBRASEPARADA 1 .AVANCE_MANUAL 1"},
                    ".NODOSPORDEFECTO ( \"Bip01 Pelvis\" \"Bip01 Spine1\" ) "
                    ".ASPECTOS ( [ .NOMBRE Quemado .GEOMETRIA Quemado .TRADUCCIONES ( ( Piel Tizne ) ) ] )");
        // Gives the source model an animation called NADAR, the name of the last section in
        // ASP.ANI, before a test loads an animator.
        fuente.modelos["HUMANO.ABI"].animaciones.push_back({"NADAR", 8});
    }
    void TearDown() override {
        // The animator goes first, while the world, its scene and the representation manager it
        // was loaded with are still installed.
        animador.Libera();
        g_Mundo = nullptr;
        // The scenario manager is a member of the fixture, so the world's pointer to it is dropped
        // before either is destroyed.
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        // Tests point this at an Opciones on their own stack, so it must not carry over into the
        // next test.
        g_Opciones = nullptr;
        Representaciones::TearDown();
    }
    // A loaded animator with its scene object on ASP.ANI, casting a shadow.
    void Carga(Animador& a, int32_t escenario = 0) {
        ASSERT_EQ(a.InitAnim(escenario, "ASP.ANI", 5.0f, 10.0f, 1), 0);
        a.SetTablaIconos(&iconos);
        ASSERT_NE(a.GetInstancia(), nullptr);
    }
    // The cast is unchecked: it holds because the fixture's models come with test controllers, and
    // it needs a loaded animator, so Carga has to run first.
    ControladorPrueba* Controlador() const {
        return static_cast<ControladorPrueba*>(animador.GetInstancia()->GetControlador());
    }
    // The first mask word is enough here, since the model's bones 0 to 4 all fit in its 32 bits.
    uint32_t Mascara() const { return Controlador()->mascara[0]; }
    // Starts a section by its state name. A failed ASSERT leaves only this helper, so the calling
    // test still runs on to its own checks.
    void Juega(const char* estado) { ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion(estado), 0.0f, true), 0); }
    // Serializa writes when its first argument is 1 and reads when it is 0, and returns 0 on
    // success. Tests compare these bytes to prove that a loaded animator saves exactly what it was
    // loaded from.
    std::vector<uint8_t> Graba(Animador& a) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(a.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    GestorEscenarios escenarios;
    Mundo mundo;
    TablaIconos iconos;
    Animador animador;
};

TEST_F(AspectoAnimador, LosNodosForzadosGananALasListasDeLaAnimacion) {
    Carga(animador);
    EXPECT_EQ(Mascara(), kPelvis | kEspalda | kCabeza); // defaults plus ENCIENDE
    // Upper case on purpose: the bone is called "bip01 head", so the lookup has to ignore case.
    // The forced hide beats the section's ENCIENDE and leaves bits 1 and 3, a mask of 10.
    animador.HideParte("BIP01 HEAD");
    EXPECT_EQ(Mascara(), kPelvis | kEspalda);
    animador.ShowParte("Soplete");
    animador.HideParte("no existe"); // changes no list
    EXPECT_EQ(Mascara(), kPelvis | kEspalda | kSoplete);
    // The two forced nodes are set against what ANDAR is about to do: the spine is forced on
    // though APAGA names it, and Soplete is forced off though the tick list will light it.
    animador.ShowParte("Bip01 Spine1");
    animador.HideParte("Soplete");
    Juega("ANDAR"); // APAGA the spine, PORTICK switches the blowtorch on at tick 2
    EXPECT_EQ(Mascara(), kPelvis | kEspalda);
    animador.AvanzaAnimacion(3.0f);
    EXPECT_EQ(Mascara(), kPelvis | kEspalda) << "a hidden node stays hidden under a tick's ENCIENDE";
    // False withdraws the forced hide instead of showing the node. Soplete lights up only because
    // tick 2 has already been played, so rebuilding the mask has to apply the past tick lists
    // again: 2 + 8 + 16 = 26.
    animador.HideParteNodo("Soplete", false);
    EXPECT_EQ(Mascara(), kPelvis | kEspalda | kSoplete) << "the rebuilt mask keeps the ticks played";
    // With the forced show withdrawn, ANDAR's APAGA applies to the spine again and the mask drops
    // from 26 to 18.
    animador.ShowParteNodo("Bip01 Spine1", false);
    EXPECT_EQ(Mascara(), kPelvis | kSoplete);
    MascaraNodos enciende, apaga;
    enciende.w[0] = kCabeza | kSoplete;
    apaga.w[0] = kPelvis;
    // The given lists take the place of ANDAR's own. The spine returns from the defaults because
    // its APAGA is gone, the pelvis goes off, Soplete comes on, and the head stays dark under the
    // hide forced at the start: 8 + 16 = 24. The shadow geometry is gone after this call as well.
    animador.SetListasPartes(enciende, apaga, true);
    EXPECT_EQ(Mascara(), kEspalda | kSoplete) << "the head is still forced hidden";
    EXPECT_EQ(Controlador()->geometriaSombra, -1);
}

TEST_F(AspectoAnimador, GeometriaForzadaYAspectos) {
    Carga(animador);
    EXPECT_EQ(animador.FindGeometria("oficinista"), 3);
    EXPECT_EQ(animador.FindGeometria(nullptr), -1);
    EXPECT_FALSE(animador.SetGeometriaNombre("Nada"));
    EXPECT_FALSE(animador.SetGeometriaIndice(-1));
    // Aspect numbers start at 1 for the single entry of ASPECTOS, and 0 means no aspect, so 2 is
    // already out of range.
    EXPECT_TRUE(animador.HasAspecto(1));
    EXPECT_FALSE(animador.HasAspecto(2));

    animador.FijaAspecto(1);
    EXPECT_EQ(Controlador()->geometria, 2);
    // The remap holds one entry per model material, indexed by the original material and giving
    // the one to draw. It is empty when no aspect translates anything.
    ASSERT_EQ(Controlador()->remap.size(), 3u);
    EXPECT_EQ(Controlador()->remap[0], 2); // Piel drawn as Tizne
    EXPECT_TRUE(animador.IsGeometriaForzada());
    // While an aspect holds the geometry, a request by name is refused even though the geometry
    // exists. The same call succeeds further down, once QuitaAspecto has let go.
    EXPECT_FALSE(animador.SetGeometriaNombre("OFICINISTA")) << "an aspect forced the geometry";
    Juega("ANDAR");
    EXPECT_EQ(animador.GetAspecto(), 1) << "a fixed aspect outlives an animation change";
    EXPECT_EQ(Controlador()->geometria, 2);

    animador.QuitaAspecto();
    EXPECT_EQ(animador.GetAspecto(), 0);
    EXPECT_FALSE(animador.IsGeometriaForzada());
    EXPECT_EQ(Controlador()->geometria, 0);
    EXPECT_TRUE(Controlador()->remap.empty());
    EXPECT_TRUE(animador.SetGeometriaNombre("OFICINISTA"));
    EXPECT_EQ(Controlador()->geometria, 3);
    animador.QuitaGeometria();
    EXPECT_EQ(Controlador()->geometria, 0);

    // An aspect that is not fixed follows the animations: CORRER wears its own.
    animador.SetAspecto(1, false);
    // CORRER names the aspect Quemado and ANDAR names none, so an aspect set without fixing goes
    // back to 0 at the second change, and the geometry returns to 0 with it.
    Juega("CORRER");
    EXPECT_EQ(animador.GetAspecto(), 1);
    Juega("ANDAR");
    EXPECT_EQ(animador.GetAspecto(), 0);
    EXPECT_EQ(Controlador()->geometria, 0);
}

// A costume's forced look is a fixed aspect that 0 releases; the lock query answers for an
// animation placed by hand (AVANCE_MANUAL).
TEST_F(AspectoAnimador, AnimacionForzadaYBloqueada) {
    EXPECT_FALSE(animador.IsAnimacionBloqueada()) << "without a current animation";
    Carga(animador);
    // Takes the same route as a fixed aspect: number 1 brings geometry 2, and it holds across
    // Juega until 0 is passed.
    animador.SetAnimacionForzada(1);
    EXPECT_EQ(animador.GetAspecto(), 1);
    EXPECT_EQ(Controlador()->geometria, 2);
    Juega("ANDAR");
    EXPECT_EQ(animador.GetAspecto(), 1) << "the forced look outlives an animation change";
    EXPECT_FALSE(animador.IsAnimacionBloqueada());
    animador.SetAnimacionForzada(0);
    EXPECT_EQ(animador.GetAspecto(), 0);
    EXPECT_FALSE(animador.IsGeometriaForzada());
    EXPECT_EQ(Controlador()->geometria, 0);
    Juega("NADAR");
    EXPECT_TRUE(animador.IsAnimacionBloqueada());
    Juega("QUIETO_DE_PIE");
    EXPECT_FALSE(animador.IsAnimacionBloqueada());
}

TEST_F(AspectoAnimador, SombraCajaYResaltado) {
    Carga(animador);
    EXPECT_EQ(Controlador()->geometriaSombra, 0);
    const float a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    // The box runs along the segment from a to b and rises by the height. Its corners are stored
    // as consecutive triples, so caja[8] is the z of the third corner, 0 + 20, and caja[9] is the
    // x of the fourth, back at a.
    animador.SetCajaModelo(a, b, 20.0f);
    EXPECT_TRUE(Controlador()->caja);
    EXPECT_EQ(Controlador()->geometriaSombra, -1) << "no shadow while the box is set";
    EXPECT_FLOAT_EQ(animador.GetInstancia()->caja[8], 20.0f); // (x1, y1, z1 + h)
    EXPECT_FLOAT_EQ(animador.GetInstancia()->caja[9], 0.0f);
    animador.ClearCajaModelo();
    EXPECT_FALSE(Controlador()->caja);
    EXPECT_EQ(Controlador()->geometriaSombra, 0);
    Juega("CORRER"); // APAGASOMBRA
    EXPECT_EQ(Controlador()->geometriaSombra, -1);
    animador.SetResaltado(1, 2, 3, 4);
    EXPECT_TRUE(animador.GetInstancia()->bits & INST_RESALTE);
    EXPECT_EQ(animador.GetInstancia()->resalte[3], 4);

    // The last InitAnim argument decides whether the animator casts a shadow at all. Loaded with
    // 0, it stays without one even when SetSombra asks for it.
    Animador sinSombra;
    ASSERT_EQ(sinSombra.InitAnim(0, "ASP.ANI", 5.0f, 10.0f, 0), 0);
    sinSombra.SetSombra(true);
    EXPECT_EQ(static_cast<ControladorPrueba*>(sinSombra.GetInstancia()->GetControlador())->geometriaSombra, -1);
}

TEST_F(AspectoAnimador, ObjetoDeSombraSeparada) {
    Carga(animador);
    EXPECT_EQ(animador.GetObjetoSombra(), nullptr);
    // The separate shadow object exists only while the running section has SOMBRASEPARADA, so the
    // pointer taken here must not be used after the change to ANDAR.
    Juega("NADAR");
    GEObjeto3D* s = animador.GetObjetoSombra();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tipo, 1);
    EXPECT_FLOAT_EQ(s->volumen.radio, 30.0f);
    EXPECT_NE(animador.GetDibujableSombra(), nullptr);
    animador.SetPosSombra(1, 2, 3);
    EXPECT_FLOAT_EQ(s->posicion.z, 3.0f);
    Juega("ANDAR");
    EXPECT_EQ(animador.GetObjetoSombra(), nullptr);
}

TEST_F(AspectoAnimador, FlagsDeCacheSoloConLaOpcion) {
    Opciones opciones;
    g_Opciones = &opciones;
    opciones.cache = false;
    Carga(animador);
    // With the option off the call still returns true but applies nothing, so the return value
    // does not tell whether flags are in place; IsFlagsCacheAplicados does.
    EXPECT_TRUE(animador.AplicaFlagsCache(3));
    EXPECT_FALSE(animador.IsFlagsCacheAplicados());
    opciones.cache = true;
    EXPECT_TRUE(animador.AplicaFlagsCache(3));
    EXPECT_TRUE(animador.AplicaFlagsCache(5)); // already applied: the value stays
    EXPECT_TRUE(animador.IsFlagsCacheAplicados());
    // Saved while the flags are applied and before they are removed, so the reloaded animator must
    // bring them back from the bytes alone.
    const std::vector<uint8_t> bytes = Graba(animador);
    animador.QuitaFlagsCache();
    EXPECT_FALSE(animador.IsFlagsCacheAplicados());
    Animador b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_TRUE(b.IsFlagsCacheAplicados());
    EXPECT_EQ(Graba(b), bytes);
}

// The model's display option gives the parts the cache flags of a model drawn in full, once; taking
// it back lets them go.
TEST_F(AspectoAnimador, LaOpcionDelModeloSonLosFlagsDeCacheDeDibujoCompleto) {
    Opciones opciones;
    g_Opciones = &opciones;
    Carga(animador);
    ASSERT_NE(animador.GetDibujableModelo(), nullptr);
    EXPECT_EQ(animador.GetDibujableModelo()->dibujoCompleto, 0);
    // Relies on the cache option being on in a default Opciones; the last step turns it off to
    // show that the same call then applies nothing.
    animador.ApplyOpcionModelo();
    EXPECT_TRUE(animador.IsFlagsCacheAplicados());
    EXPECT_EQ(animador.GetDibujableModelo()->dibujoCompleto, 1);
    animador.ResetOpcionModelo();
    EXPECT_FALSE(animador.IsFlagsCacheAplicados());
    opciones.cache = false;
    animador.ApplyOpcionModelo();
    EXPECT_FALSE(animador.IsFlagsCacheAplicados());
}

TEST_F(AspectoAnimador, CirculoDeSeleccion) {
    Opciones opciones;
    g_Opciones = &opciones;
    Carga(animador);
    GEObjeto3D* o = animador.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    animador.SetIndicadorOpcion(2);
    EXPECT_EQ(animador.GetTipoCirculo(), 2);
    ASSERT_NE(animador.GetCirculo(), nullptr);
    // Slot 0 of the scene object is the circle's place, and it must hold the very object
    // GetCirculo returns. Kind 0 empties it.
    EXPECT_EQ(o->GetObjeto(0), animador.GetCirculo());
    animador.SetIndicadorOpcion(0);
    EXPECT_EQ(o->GetObjeto(0), nullptr);
    // A circle of kind 1 is put up first so that there is something to remove. The request for
    // kind 2 with the option off then takes it away without storing the 2.
    animador.SetIndicadorOpcion(1);
    opciones.circulosSeleccion = false;
    animador.SetIndicadorOpcion(2);
    EXPECT_EQ(animador.GetCirculo(), nullptr) << "the option off removes the circle";
    EXPECT_EQ(o->GetObjeto(0), nullptr);
    EXPECT_EQ(animador.GetTipoCirculo(), 1) << "and keeps the stored kind";
}

// The panels' indicator request reaches the selection circle under the model, not the head icon,
// and only while the option allows circles.
TEST_F(AspectoAnimador, ElIndicadorDelBichoEsElCirculoSegunLaOpcion) {
    Opciones opciones;
    g_Opciones = &opciones;
    Carga(animador);
    GEObjeto3D* o = animador.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    Bicho b("SELECCIONADO");
    b.animador = &animador;
    struct Caso {
        bool opcion;
        int32_t indicador;
        bool circulo;
    };
    // The order matters: the third case leaves a circle standing, so the last one checks that
    // turning the option off removes it and not merely that none is made.
    const Caso casos[] = {{true, 2, true}, {true, 0, false}, {true, 1, true}, {false, 2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indicador);
        opciones.circulosSeleccion = c.opcion;
        b.SetIndicadorOpcion(c.indicador);
        EXPECT_EQ(o->GetObjeto(0) != nullptr, c.circulo);
        if (c.circulo) {
            EXPECT_EQ(animador.GetTipoCirculo(), c.indicador);
        }
        EXPECT_EQ(animador.GetIconoCabeza(), nullptr) << "no head icon";
        EXPECT_EQ(animador.GetCodigoIcono(), 0);
    }
    // The animator is only lent to b; the fixture keeps it and releases it in TearDown.
    b.animador = nullptr;
}

TEST_F(AspectoAnimador, IconoDeCabezaLimitado) {
    struct Caso {
        int32_t codigo;
        int32_t esperado; // the stored code; 0: no icon
    };
    // Codes 1 to 20 are accepted, and both ends are tried. Anything outside, such as 21 or -3, is
    // stored as 0 and gives no icon instead of being clamped to the nearest code.
    const Caso casos[] = {{0, 0}, {21, 0}, {-3, 0}, {1, 1}, {20, 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Animador a;
        Carga(a);
        a.SetIndicadorLimitado(c.codigo);
        EXPECT_EQ(a.GetCodigoIcono(), c.esperado);
        EXPECT_EQ(a.GetIconoCabeza() != nullptr, c.esperado != 0);
        // Slot 4 holds the head icon, and the comparison also covers the cases without one, where
        // both sides are null.
        EXPECT_EQ(a.GetObjetoEscena()->GetObjeto(4), a.GetIconoCabeza());
        if (c.esperado) {
            EXPECT_FLOAT_EQ(a.GetIconoCabeza()->posicion.z, 15.0f); // the head raised by 15
        }
        a.SetIndicador(0);
        EXPECT_EQ(a.GetObjetoEscena()->GetObjeto(4), nullptr);
    }
}

TEST_F(AspectoAnimador, FlashNoSeReiniciaConElMismoTipo) {
    Carga(animador);
    // With no effect set, the step returns false but still leaves a flash object behind, which the
    // following calls work on.
    EXPECT_FALSE(animador.InitEfecto());
    ASSERT_NE(animador.GetEfectoFlash(), nullptr);
    animador.SetColorEfecto(255, 0, 0);
    animador.SetEfecto(EfectoFlash::BRILLO, 7);
    EXPECT_NE(animador.GetObjetoEscena()->GetObjeto(6), nullptr);
    EXPECT_TRUE(animador.InitEfecto());
    EXPECT_TRUE(animador.InitEfecto());
    // Two steps have brought the level to 8. Asking for the same kind again must leave it there,
    // or a caller repeating its request would keep the flash from ever progressing.
    const int32_t nivel = animador.GetEfectoFlash()->GetNivel();
    EXPECT_EQ(nivel, 8);
    animador.SetEfecto(EfectoFlash::BRILLO, 7);
    EXPECT_EQ(animador.GetEfectoFlash()->GetNivel(), nivel) << "the same kind does not restart";
    animador.StopEfecto();
    // InitEfecto returns true while the flash is still running, so this plays it out to the end;
    // only then is slot 6 emptied.
    while (animador.InitEfecto()) {
    }
    EXPECT_EQ(animador.GetEfectoFlash()->GetTipo(), EfectoFlash::NINGUNO);
    EXPECT_EQ(animador.GetObjetoEscena()->GetObjeto(6), nullptr);
}

TEST_F(AspectoAnimador, ElResaltadoDelBichoLanzaElFlashDelAnimador) {
    Carga(animador);
    Bicho b("RESALTADO");
    b.animador = &animador;
    // Makes the animator's flash object exist before the reference is taken. The reference is kept
    // across the mode changes below, so they must reuse that object and not replace it.
    b.UpdateFlash();
    ASSERT_NE(animador.GetEfectoFlash(), nullptr);
    const EfectoFlash& flash = *animador.GetEfectoFlash();
    b.SetColorFlashGrafico(216, 24, 8);
    b.SetFlashGrafico(4);
    EXPECT_EQ(flash.GetTipo(), EfectoFlash::ENCENDIDO);
    EXPECT_EQ(flash.color[0], 216);
    EXPECT_EQ(flash.color[1], 24);
    EXPECT_EQ(flash.color[2], 8);
    EXPECT_NE(animador.GetObjetoEscena()->GetObjeto(6), nullptr);
    EXPECT_TRUE(b.StepFlashGraficos());
    EXPECT_EQ(flash.GetNivel(), 31);
    // Mode 0 takes the silhouette down at the next step.
    b.SetFlashGrafico(0);
    EXPECT_FALSE(b.StepFlashGraficos());
    EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);
    EXPECT_EQ(animador.GetObjetoEscena()->GetObjeto(6), nullptr);
    b.animador = nullptr;
}

TEST_F(AspectoAnimador, LasAparienciasGuardadasSeRehacenYDanLosMismosBytes) {
    Carga(animador);
    animador.FijaAspecto(1);
    animador.SetIndicador(3);
    animador.SetIndicadorOpcion(1);
    animador.SetColorEfecto(0, 255, 0);
    animador.SetEfecto(EfectoFlash::PULSO, 2);
    // One step is played so that the record holds a flash already under way and not just its
    // settings.
    animador.InitEfecto();
    const std::vector<uint8_t> primero = Graba(animador);
    Animador b;
    // The icon table has to be in place before loading, because the head icon is made again during
    // Serializa.
    b.SetTablaIconos(&iconos);
    auto r = Lector(primero);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.GetAspecto(), 1);
    EXPECT_TRUE(b.IsGeometriaForzada());
    ASSERT_NE(b.GetObjetoEscena(), nullptr);
    EXPECT_NE(b.GetIconoCabeza(), nullptr);
    EXPECT_NE(b.GetCirculo(), nullptr);
    ASSERT_NE(b.GetEfectoFlash(), nullptr);
    EXPECT_EQ(b.GetEfectoFlash()->GetTipo(), EfectoFlash::PULSO);
    EXPECT_NE(b.GetObjetoEscena()->GetObjeto(6), nullptr) << "the silhouette is made again";
    EXPECT_EQ(Graba(b), primero);
    // A cut flash record fails the load.
    Animador c;
    // The flash record comes last, so dropping 30 bytes from the end cuts into it while what
    // precedes stays whole. Serializa reports 1 and the animator must not pass for loaded.
    auto rc = Lector(std::vector<uint8_t>(primero.begin(), primero.end() - 30));
    EXPECT_EQ(c.Serializa(0, rc.get()), 1);
    EXPECT_FALSE(c.IsCargado());
}

} // namespace
