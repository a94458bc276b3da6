// The entity's saved block: the unloaded entity, save-load-save identity with a compartment and an
// occupant, damaged blocks (cut short, lying counts, unknown class names) that leave it unloaded,
// the marks of held items.
#include "comun/MundoPrueba.h"
#include "comun/JuegoInstalado.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const char* const kCamion =
    "[ .TOKEN CAMION1 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .ANGULO 45 .BANDO ALEMAN .VIDA 300"
    " .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 30 ] ) .ZONASELECCION ( ) .MOTOR ( MotorRuedas [ ] )"
    " .HABITACULO [ .TIPO CAMION .DATOS ( [ .FLAGS ( COND ) ] [ ] [ ] ) ] .REMOLQUE 1 .CONTENEDOR 1"
    " .OIDO Oido .GEL [ .ESTADO 2 ] .PUNTOMANEJO [ .TIPO ZODIAC .PUNTOS ( [ .POS ( 1 2 3 ) ] [ .POS ( 4 5 6 ) .ASIENTO "
    "1 ] ) ] .USAHAB [ ]"
    " .ACCIONES ( ( Ac_DejarPisadasLogicas [ ] ) ) .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO "
    "12 .ALTURA 10 ] ) ] ) .JPG camion.jpg .COLOR_FLASHEABLE ( 1 "
    "2 3 ) .BICHOENCUAD [ .GFX X ] ]";

// What the death left on an entity without a killer: two empty names (a length word and the
// terminator each), the death code and the mark word.
constexpr size_t kMuerteVacia = 5 + 4 + 5 + 4;

class GrabacionBicho : public PruebaNodosMsb {
protected:
    JuegoInstalado juego; // the 2D animator's animation
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"PUERTO"};
    }
    void TearDown() override {
        for (Bicho* b : {&copia, &camion, &soldado}) b->ReleaseSiCargado();
        VaciaBichos(mundo);
        mundo.AplicaColas();
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    std::vector<uint8_t> Graba(Bicho& b) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(b.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // The lorry, with the soldier in it, both registered.
    void PreparaCamion() {
        ASSERT_EQ(camion.Load(Nodo(kCamion)), 0);
        ASSERT_EQ(soldado.Load(Nodo("[ .TOKEN SOLDADO1 .POS [ .ESC PUERTO .XYZ ( 0 0 0 ) ] .BANDO ALEMAN"
                                    " .PUEDE_CONDUCIR ( MONTA_ALEMAN ) .USAHAB [ ] ]")),
                  0);
        RegistraBichos(mundo, {&camion, &soldado});
        ASSERT_NE(camion.habitaculo->Entra(&soldado, 0), nullptr);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho camion, soldado, copia;
};

} // namespace

TEST_F(GrabacionBicho, SinCargarEsUnByteCero) {
    Bicho b("X");
    EXPECT_EQ(Graba(b), std::vector<uint8_t>{0});
    auto r = Lector({0});
    copia.cargado = 1;
    EXPECT_EQ(copia.Serializa(0, r.get()), 0);
    EXPECT_EQ(copia.cargado, 0);
}

TEST_F(GrabacionBicho, GrabaCargaYGrabaIgual) {
    PreparaCamion();
    std::vector<uint8_t> a = Graba(camion);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(std::string(a.begin() + 1, a.begin() + 5), "BICH");
    EXPECT_EQ(std::string(a.end() - 4, a.end()), "BICH");
    auto r = Lector(a);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.cargado, 1);
    ASSERT_NE(copia.habitaculo, nullptr);
    ASSERT_EQ(copia.habitaculo->GetNumOcupantes(), 1);
    EXPECT_EQ(copia.habitaculo->FindOcupante(&soldado)->numPlaza, camion.habitaculo->FindOcupante(&soldado)->numPlaza);
    EXPECT_EQ(copia.angulo, camion.angulo);
    EXPECT_NE(copia.motor, nullptr);
    EXPECT_NE(copia.volumen, nullptr);
    EXPECT_EQ(copia.acciones.GetNumElementos(), 1);
    EXPECT_EQ(copia.aproximacion->puntos.size(), 2u);
    EXPECT_STREQ(copia.imagenEspecial, "camion.jpg");
    EXPECT_EQ(Graba(copia), a);
    // And the soldier inside it.
    std::vector<uint8_t> s = Graba(soldado);
    Bicho otro;
    auto r2 = Lector(s);
    ASSERT_EQ(otro.Serializa(0, r2.get()), 0);
    EXPECT_EQ(Graba(otro), s);
    otro.ReleaseSiCargado();
}

TEST_F(GrabacionBicho, BloqueCortadoDejaSinCargar) {
    PreparaCamion();
    std::vector<uint8_t> a = Graba(camion);
    // Every cut through the block fails cleanly (the trailing tag alone may go unnoticed).
    for (size_t n = 1; n + 4 < a.size(); n += 7) {
        SCOPED_TRACE(n);
        auto r = Lector(std::vector<uint8_t>(a.begin(), a.begin() + long(n)));
        EXPECT_EQ(copia.Serializa(0, r.get()), 1);
        EXPECT_EQ(copia.cargado, 0);
        EXPECT_EQ(copia.habitaculo, nullptr);
    }
}

TEST_F(GrabacionBicho, NombreDeClaseDesconocidoOCuentaFalsaFallan) {
    PreparaCamion();
    std::vector<uint8_t> a = Graba(camion);
    auto busca = [&](const char* texto) {
        auto it = std::search(a.begin(), a.end(), texto, texto + std::strlen(texto));
        return it == a.end() ? -1 : long(it - a.begin());
    };
    long clase = busca("MotorRuedas");
    ASSERT_GT(clase, 0);
    std::vector<uint8_t> b = a;
    b[size_t(clase)] = 'X';
    auto r = Lector(b);
    EXPECT_EQ(copia.Serializa(0, r.get()), 1);
    EXPECT_EQ(copia.cargado, 0);
    // The action count stands before the first action's counted class name: a lie fails.
    long accion = busca("Ac_DejarPisadasLogicas");
    ASSERT_GT(accion, 8);
    for (uint32_t cuenta : {0x7FFFFFFFu, 0x80000000u, 100000u}) {
        SCOPED_TRACE(cuenta);
        std::vector<uint8_t> c = a;
        std::memcpy(&c[size_t(accion - 8)], &cuenta, 4);
        auto rc = Lector(c);
        EXPECT_EQ(copia.Serializa(0, rc.get()), 1);
        EXPECT_EQ(copia.cargado, 0);
    }
}

// The rank travels in one byte of the block: it comes back as it was, and a byte above the last
// rank fails the load.
TEST_F(GrabacionBicho, RangoEnUnByte) {
    PreparaCamion();
    soldado.rango = 1;
    const std::vector<uint8_t> uno = Graba(soldado);
    soldado.rango = 3;
    const std::vector<uint8_t> tres = Graba(soldado);
    ASSERT_EQ(uno.size(), tres.size());
    std::vector<size_t> distintos;
    for (size_t i = 0; i < uno.size(); i++)
        if (uno[i] != tres[i]) distintos.push_back(i);
    ASSERT_EQ(distintos.size(), 1u);
    Bicho otro;
    auto r = Lector(tres);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    EXPECT_EQ(otro.rango, 3);
    otro.ReleaseSiCargado();
    std::vector<uint8_t> malo = tres;
    malo[distintos[0]] = 4;
    auto rm = Lector(malo);
    EXPECT_EQ(copia.Serializa(0, rm.get()), 1);
    EXPECT_EQ(copia.cargado, 0);
}

// The behaviours' words travel at the block's end, the alarm's claimer by name: they come back as
// they were, and a condition, control source or life phase out of range fails the load.
TEST_F(GrabacionBicho, PalabrasDeLosComportamientosVuelven) {
    PreparaCamion();
    soldado.flagsMarcha = 0x10;
    soldado.estadoAtontado = 3;
    soldado.flagsA = 0x2206;
    soldado.fuenteControl = 5;
    soldado.faseVida = 4;
    soldado.estadoCuerpo = 0x1;
    soldado.flagsClase = 0x5;
    RefSegura::Set(&soldado.descubridor, &camion);
    const std::vector<uint8_t> a = Graba(soldado);
    Bicho otro;
    auto r = Lector(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otro.flagsMarcha, 0x10u);
    EXPECT_EQ(otro.estadoAtontado, 3);
    EXPECT_EQ(otro.flagsA, 0x2206u);
    EXPECT_EQ(otro.fuenteControl, 5);
    EXPECT_EQ(otro.faseVida, 4);
    EXPECT_EQ(otro.estadoCuerpo, 0x1u);
    EXPECT_EQ(otro.flagsClase, 0x5u);
    EXPECT_EQ(GetObjetivo<Bicho>(otro.descubridor), &camion);
    EXPECT_EQ(Graba(otro), a);
    otro.ReleaseSiCargado();
    RefSegura::Set(&soldado.descubridor, nullptr);

    // The words lie before the claimer's name ("CAMION1": a length word and 8 bytes), the 12 bytes
    // of the kind mask's high word, the priority word and the prey byte, what the death left (no
    // killer) and the tag.
    const size_t palabras = a.size() - 4 - kMuerteVacia - 12 - 4 - 8 - 28;
    auto palabra = [&](size_t desplazamiento) {
        uint32_t v = 0;
        std::memcpy(&v, &a[palabras + desplazamiento], 4);
        return v;
    };
    EXPECT_EQ(palabra(0), 0x10u);
    EXPECT_EQ(palabra(8), 0x2206u);
    EXPECT_EQ(palabra(24), 0x5u);
    struct Caso {
        size_t desplazamiento;
        uint32_t valor;
        int resultado;
    };
    for (const Caso& c : {Caso{4, 4, 0}, Caso{4, 5, 1}, Caso{4, 0xFFFFFFFFu, 1}, Caso{12, 0, 0}, Caso{12, 6, 1},
                          Caso{16, 5, 0}, Caso{16, 6, 1}, Caso{16, 0x80000000u, 1}}) {
        SCOPED_TRACE(c.desplazamiento);
        SCOPED_TRACE(c.valor);
        std::vector<uint8_t> b = a;
        std::memcpy(&b[palabras + c.desplazamiento], &c.valor, 4);
        auto rb = Lector(b);
        EXPECT_EQ(copia.Serializa(0, rb.get()), c.resultado);
        EXPECT_EQ(copia.cargado, c.resultado ? 0 : 1);
        copia.ReleaseSiCargado();
    }
}

// The whole 64-bit kind mask (its low word among the flag words, its high word after the claimer),
// the priority word, the preferred-prey byte, the incapacity code and the wounded bits come back as
// they were, at their documented places; the count of attackers is not saved (its holders count
// themselves again).
TEST_F(GrabacionBicho, MascaraDeTiposPrioridadYPresaVuelven) {
    PreparaCamion();
    soldado.SetBitsTipo(uint64_t(0x80) << 32 | 0x4002);
    soldado.prioridadBicho = 0x1234;
    soldado.presaPreferente = 1;
    soldado.tipoIncapacidad = 4;
    soldado.flagsHerido = Bicho::kHerido;
    soldado.numAtacantes = 3;
    const std::vector<uint8_t> a = Graba(soldado);
    Bicho otro;
    otro.numAtacantes = 2;
    auto r = Lector(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otro.GetBitsTipo(), uint64_t(0x80) << 32 | 0x4002);
    EXPECT_EQ(otro.flagsVisibilidad, 0x4002u);
    EXPECT_EQ(otro.prioridadBicho, 0x1234u);
    EXPECT_EQ(otro.presaPreferente, 1);
    EXPECT_EQ(otro.tipoIncapacidad, 4);
    EXPECT_EQ(otro.flagsHerido, Bicho::kHerido);
    EXPECT_EQ(otro.numAtacantes, 0);
    EXPECT_EQ(Graba(otro), a);
    otro.ReleaseSiCargado();
    const size_t fin = a.size() - 4 - kMuerteVacia - 12;
    uint32_t alta = 0, prioridad = 0;
    std::memcpy(&alta, &a[fin], 4);
    std::memcpy(&prioridad, &a[fin + 4], 4);
    EXPECT_EQ(alta, 0x80u);
    EXPECT_EQ(prioridad, 0x1234u);
    EXPECT_EQ(a[fin + 8], 1);
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + long(fin) + 9, a.begin() + long(fin) + 12),
              (std::vector<uint8_t>{0, 4, 1}));
}

// A body's killer, how he stood, his window and the body's grenade mark come back with it, so a
// loaded game still knows who killed whom; a death code out of its range fails the load.
TEST_F(GrabacionBicho, ElAsesinoDelCuerpoYSuVentanaVuelven) {
    PreparaCamion();
    RefSegura::Set(&soldado.matador, &camion);
    soldado.codigoMuerte = Bicho::kMuertoDesdeVentana;
    RefSegura::Set(&soldado.ventanaMuerte, &camion);
    soldado.flagsVisualizacion = Bicho::kCadaverUsado;
    const std::vector<uint8_t> a = Graba(soldado);
    RefSegura::Reset(&soldado.matador);
    RefSegura::Reset(&soldado.ventanaMuerte);
    Bicho otro;
    auto r = Lector(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(GetObjetivo<Bicho>(otro.matador), &camion);
    EXPECT_EQ(otro.codigoMuerte, Bicho::kMuertoDesdeVentana);
    EXPECT_EQ(GetObjetivo<Bicho>(otro.ventanaMuerte), &camion);
    EXPECT_EQ(otro.flagsVisualizacion, Bicho::kCadaverUsado);
    EXPECT_EQ(Graba(otro), a);
    RefSegura::Reset(&otro.matador);
    RefSegura::Reset(&otro.ventanaMuerte);
    otro.ReleaseSiCargado();
    // The code lies after the killer's name ("CAMION1": 12 bytes), before the window's and the mark.
    const size_t codigo = a.size() - 4 - 4 - 12 - 4;
    struct Caso {
        int32_t valor;
        int resultado;
    };
    for (const Caso& c : {Caso{4, 0}, Caso{1, 0}, Caso{5, 1}, Caso{-1, 1}}) {
        SCOPED_TRACE(c.valor);
        std::vector<uint8_t> b = a;
        std::memcpy(&b[codigo], &c.valor, 4);
        auto rb = Lector(b);
        EXPECT_EQ(copia.Serializa(0, rb.get()), c.resultado);
        if (c.resultado == 0) {
            EXPECT_EQ(copia.codigoMuerte, c.valor);
        }
        RefSegura::Reset(&copia.matador);
        RefSegura::Reset(&copia.ventanaMuerte);
        copia.ReleaseSiCargado();
    }
}

// The captivity word and the two tank seat references come back with the entity, the references
// by name, so a loaded character still sits at the wheel and is still barred from its panel.
TEST_F(GrabacionBicho, TerceraPalabraYAgarresVuelven) {
    PreparaCamion();
    soldado.flagsCautivo = 0x24;
    soldado.asientoConductor = &camion;
    soldado.asientoArtillero = &soldado;
    const std::vector<uint8_t> a = Graba(soldado);
    Bicho otro;
    auto r = Lector(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otro.flagsCautivo, 0x24u);
    EXPECT_EQ(otro.asientoConductor, &camion);
    EXPECT_EQ(otro.asientoArtillero, &soldado);
    EXPECT_EQ(Graba(otro), a);
    // An entity that goes away is forgotten by the one that sat in it.
    otro.OlvidaEnlaces(&camion);
    EXPECT_EQ(otro.asientoConductor, nullptr);
    EXPECT_EQ(otro.asientoArtillero, &soldado);
    otro.ReleaseSiCargado();
}

// A tank's status marker, both words of it, comes back with the entity: a tank left by its crew
// is still marked so after a load.
TEST_F(GrabacionBicho, LaMarcaDeEstadoDelTanqueVuelve) {
    PreparaCamion();
    for (uint64_t marca : {uint64_t(0x1000), uint64_t(0x2000), uint64_t(0x100000800)}) {
        SCOPED_TRACE(marca);
        soldado.SetBitsTipo(marca);
        const std::vector<uint8_t> a = Graba(soldado);
        Bicho otro;
        auto r = Lector(a);
        ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(otro.GetBitsTipo(), marca);
        EXPECT_EQ(Graba(otro), a);
        otro.ReleaseSiCargado();
    }
}

// A held item's in-hand mark and hidden bit come back with its holder's contents; an item not in
// use stays unmarked.
TEST_F(GrabacionBicho, MarcasDelContenidoVuelven) {
    PreparaCamion();
    Bicho botiquin("BOTIQUIN1"), caja("CAJA1");
    RegistraBichos(mundo, {&botiquin, &caja});
    ASSERT_NE(camion.contenido, nullptr);
    ASSERT_EQ(camion.contenido->Add(&botiquin), 0);
    ASSERT_EQ(camion.contenido->Add(&caja), 0);
    MarcaContenido(&camion, &botiquin, 1);
    camion.contenido->SetOculto(&caja, true);
    const std::vector<uint8_t> a = Graba(camion);
    auto r = Lector(a);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(copia.contenido, nullptr);
    EXPECT_TRUE(copia.contenido->IsEnUso(&botiquin));
    EXPECT_FALSE(copia.contenido->IsOculto(&botiquin));
    EXPECT_FALSE(copia.contenido->IsEnUso(&caja));
    EXPECT_TRUE(copia.contenido->IsOculto(&caja));
    EXPECT_EQ(Graba(copia), a);
    copia.ReleaseSiCargado();
    camion.ReleaseSiCargado();
    QuitaBicho(mundo, &botiquin);
    QuitaBicho(mundo, &caja);
}
