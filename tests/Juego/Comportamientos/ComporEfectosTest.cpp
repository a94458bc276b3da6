// The buoy, the fire bottle's burning area and the impact notifier: what each does per tick or
// message, and their saved blocks.
#include "comun/ComporRegistrado.h"
#include "Juego/Comportamientos/ComporBoya.h"
#include "Juego/Comportamientos/ComporExplosionMolotov.h"
#include "Juego/Comportamientos/ComporNotificadorImpacto.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the events it is told, and the template and source of each impact.
class OyenteEfecto : public Bicho {
public:
    explicit OyenteEfecto(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        // An entity with a behaviour follows the normal dispatch and records nothing. The lists
        // fill up only for entities without one, which play the target or the notified party.
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back(evento);
        // An impact sent without a message still counts as an event but adds no source or
        // template, so the three lists share indices only while the events received are impacts
        // with a message.
        if (evento == MSG_IMPACTO && parametro) {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            fuentes.push_back(m->tirador);
            // The type is copied out, since the message belongs to the sender and may be gone when
            // the test looks. -1 stands for an impact without a template.
            plantillas.push_back(m->plantilla ? m->plantilla->datos.tipo : -1);
        }
    }
    std::vector<int32_t> recibidos;
    std::vector<Bicho*> fuentes;
    std::vector<int32_t> plantillas;
};

using DestruyeEfecto = DestruyeComporRegistrado;
using PtrEfecto = std::unique_ptr<Compor, DestruyeEfecto>;

std::vector<uint8_t> GrabaEfecto(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

class Efectos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Two short, different lengths, so that the end of the burning and the end of the
        // animation fall on separate ticks.
        ASSERT_TRUE(parametros.Escribe("( TICKS_EXPLOSION_MOLOTOV_VOLUMEN INT 3 )"
                                       " ( TICKS_EXPLOSION_MOLOTOV_ANIMACION INT 5 )"));
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&item, &blanco, &avisado});
    }
    void TearDown() override {
        item.compor = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Removal is just a mark in the world flags. The entity itself is still there, so the tests
    // can go on reading it afterwards.
    bool ABorrar(const Bicho& b) const { return (b.marcasMundo & FL_BICHO_A_BORRAR) != 0; }

    ParametrosPrueba parametros;
    Mundo mundo;
    Mundo* anterior = nullptr;
    OyenteEfecto item{"ITEM"}, blanco{"BLANCO"}, avisado{"AVISADO"};
};

} // namespace

TEST_F(Efectos, LaBoyaSeHundeYSubeCadaVezMasDeprisa) {
    ComporBoya boya;
    ASSERT_EQ(boya.Init(nullptr), 0);
    ASSERT_EQ(boya.SetBicho(&item), 0);
    EXPECT_EQ(item.tipo, uint32_t(TPB_BOYA));
    EXPECT_EQ(boya.profundidad, 1.0f);

    // Only a vehicle pushes it.
    blanco.tipo = TPB_SOLDADO;
    // The message carries whoever touched the buoy, and the type of that entity decides whether it
    // counts.
    boya.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
    boya.Update();
    EXPECT_EQ(boya.profundidad, 1.0f);

    blanco.tipo = TPB_VEHICULO;
    boya.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
    boya.Update();
    // One push sinks the buoy by 5, from its resting depth of 1 to 6.
    EXPECT_EQ(boya.profundidad, 6.0f);
    EXPECT_EQ(boya.empuje, 0.0f) << "a push lasts one tick";
    // Six more pushes of 5 would take it from 6 to 36. The 23.5 expected below shows that the
    // sinking is held back. The message is repeated before each Update because a push is used up
    // in one tick.
    for (int t = 0; t < 6; t++) {
        boya.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
        boya.Update();
    }
    EXPECT_EQ(boya.profundidad, 23.5f);

    // Rising: 0, 0.3, 0.6 ... a tick, until it would pass the surface.
    std::vector<float> subida;
    // Twelve ticks take off 0 + 0.3 + ... + 3.3 = 19.8 and leave 3.7. The thirteenth step, 3.6,
    // would end at 0.1, above the surface, so the depth becomes 1. The fourteenth tick checks that
    // it stays there.
    for (int t = 0; t < 14; t++) {
        boya.Update();
        subida.push_back(boya.profundidad);
    }
    // A small model of the rise: the depth moves by the current speed and the speed grows
    // afterwards. The other way round, the first tick would already rise by 0.3.
    float esperado = 23.5f, v = 0.0f;
    for (size_t i = 0; i < subida.size(); i++) {
        if (esperado - v > 1.0f) {
            esperado -= v;
            v += 0.3f;
        } else {
            esperado = 1.0f;
        }
        // Compared with a tolerance because 0.3 has no exact binary form and the error builds up
        // as it is added.
        EXPECT_FLOAT_EQ(subida[i], esperado) << "tick " << i;
    }
    EXPECT_EQ(subida.back(), 1.0f);
    EXPECT_EQ(subida[0], 23.5f) << "the first rising tick has no speed yet";
    EXPECT_FLOAT_EQ(subida[2], 23.5f - 0.3f - 0.6f);
    boya.QuitaBicho();
    EXPECT_EQ(item.tipo, uint32_t(TPB_NULO));
}

TEST_F(Efectos, ElFuegoQuemaMientrasLeQuedaVolumenYSeVaAlAcabarLaAnimacion) {
    ComporExplosionMolotov fuego;
    ASSERT_EQ(fuego.Init(nullptr), 0);
    // Init turns both parameters into countdowns, which Update then runs side by side.
    EXPECT_EQ(fuego.ticksVolumen, 3);
    EXPECT_EQ(fuego.ticksAnimacion, 5);
    ASSERT_EQ(fuego.SetBicho(&item), 0);
    EXPECT_EQ(item.tipo, uint32_t(TPB_EXPLOSION_MOLOTOV));
    EXPECT_EQ(item.flagsExtra, ComporExplosionMolotov::kBitFuego);

    // The fire turns the touch into an impact on the entity that touched it, so the answer appears
    // in blanco's lists and not in the fire's owner.
    fuego.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
    ASSERT_EQ(blanco.recibidos, std::vector<int32_t>{MSG_IMPACTO});
    EXPECT_EQ(blanco.fuentes[0], nullptr) << "the fire has no source";
    EXPECT_EQ(blanco.plantillas[0], GetFilaPlantillaOrden(13).tipo);

    // Three ticks use up the volume of 3. The touch that follows adds no impact, although the
    // animation still has two ticks to go.
    for (int t = 0; t < 3; t++) fuego.Update();
    fuego.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
    EXPECT_EQ(blanco.recibidos.size(), 1u) << "no volume left";
    // Fourth tick of five: the fire no longer burns, but its owner stays in the world with the
    // fire bit set. The next tick ends the animation, marks the owner for removal and clears the
    // bit.
    fuego.Update();
    EXPECT_FALSE(ABorrar(item));
    EXPECT_EQ(item.flagsExtra, ComporExplosionMolotov::kBitFuego);
    fuego.Update();
    EXPECT_TRUE(ABorrar(item));
    EXPECT_EQ(item.flagsExtra, 0u);

    // A second owner is refused and keeps its bit clear.
    ComporExplosionMolotov otro;
    ASSERT_EQ(otro.Init(nullptr), 0);
    ASSERT_EQ(otro.SetBicho(&blanco), 0);
    OyenteEfecto tercero{"TERCERO"};
    // The refusal has to come before the new entity is touched. The behaviour still belongs to
    // blanco, whose bit goes when QuitaBicho is called.
    EXPECT_EQ(otro.SetBicho(&tercero), 1);
    EXPECT_EQ(tercero.flagsExtra, 0u);
    otro.QuitaBicho();
    EXPECT_EQ(blanco.flagsExtra, 0u);
    fuego.QuitaBicho();
}

TEST_F(Efectos, ElNotificadorAvisaAlBichoNombrado) {
    struct Caso {
        const char* texto;
        // 0x2 is expected in all three rows; the two options of the last one add 0x4 and 0x4000,
        // giving 0x4006.
        uint32_t flagsA;
        uint32_t tipoMotor;
    };
    const Caso casos[] = {
        {"[ .BICHO_A_NOTIFICAR AVISADO ]", 0x2, 1},
        {"[ .BICHO_A_NOTIFICAR AVISADO .BAJITO 1 ]", 0x2, 11},
        {"[ .BICHO_A_NOTIFICAR AVISADO .ACUCHILLABLE 1 .ATENAZABLE 1 ]", 0x2 | 0x4 | 0x4000, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        item.flagsA = 0;
        // Put back for each row: the .BAJITO row turns the 1 into 11, and the row after it expects
        // 1 again.
        item.tipoMotor = 1;
        avisado.recibidos.clear();
        ComporNotificadorImpacto n;
        ASSERT_EQ(n.Init(Nodo(k.texto)), 0);
        ASSERT_EQ(n.SetBicho(&item), 0);
        EXPECT_EQ(item.tipo, uint32_t(TPB_NOTIFICADOR_IMPACTO));
        EXPECT_EQ(item.flagsA, k.flagsA);
        EXPECT_EQ(item.tipoMotor, k.tipoMotor);
        // Four messages go in and two notices come out, both numbered 266. The parameter is 0, so
        // the behaviour can't count on an impact message being there.
        for (int32_t e : {MSG_TOCADO, MSG_IMPACTO, MSG_EVENTO_MISION, MSG_USADO}) n.Mensaje(e, 0);
        EXPECT_EQ(avisado.recibidos, (std::vector<int32_t>{266, 266}));
        n.QuitaBicho();
        EXPECT_EQ(item.flagsA, 0u);
    }
    // Nobody by that name, or no name: nothing happens.
    for (const char* texto : {"[ .BICHO_A_NOTIFICAR NADIE ]", "[ ]"}) {
        avisado.recibidos.clear();
        ComporNotificadorImpacto n;
        // A missing or unknown name is no read error. Init and SetBicho succeed, and the message
        // simply finds nobody to tell.
        ASSERT_EQ(n.Init(Nodo(texto)), 0);
        ASSERT_EQ(n.SetBicho(&item), 0);
        n.Mensaje(MSG_IMPACTO, 0);
        EXPECT_TRUE(avisado.recibidos.empty());
        n.QuitaBicho();
    }
}

TEST_F(Efectos, BloquesGuardados) {
    struct Caso {
        const char* clase;
        const char* texto;
        size_t bytesPropios; // after the active byte and the owner
        uint32_t tipo;
    };
    const Caso casos[] = {
        {"ComporBoya", nullptr, 12, TPB_BOYA},
        {"ComporExplosionMolotov", nullptr, 8, TPB_EXPLOSION_MOLOTOV},
        {"ComporNotificadorImpacto", "[ .BICHO_A_NOTIFICAR AVISADO .ATENAZABLE 1 ]", 36, TPB_NOTIFICADOR_IMPACTO},
    };
    // A vehicle, because a touch from another type would leave the buoy in its default state and
    // the block would prove little.
    blanco.tipo = TPB_VEHICULO;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        PtrEfecto a(RegistroCompor::Create(k.clase));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Init(k.texto ? Nodo(k.texto) : nullptr), 0);
        ASSERT_EQ(a->SetBicho(&item), 0);
        // Some state that is not the default.
        a->Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
        a->Update();
        // The tick has used the first push, so this second one is still pending when the block is
        // written. The buoy is saved with both a changed depth and a push; the fire, with its
        // countdowns at 2 and 4.
        a->Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
        auto bytes = GrabaEfecto(*a);
        // One active byte and nine for the owner come before the class's own bytes: 22 in all for
        // the buoy, 18 for the fire and 46 for the notifier.
        EXPECT_EQ(bytes.size(), 1 + 4 + 5 + k.bytesPropios);
        a->QuitaBicho();
        // Cleared so that the type seen after the load must have been set by it.
        item.tipo = 0;

        PtrEfecto b(RegistroCompor::Create(k.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(b->Serializa(0, r.get()), 0);
        EXPECT_EQ(b->GetBicho(), &item);
        EXPECT_EQ(item.tipo, k.tipo);
        EXPECT_EQ(GrabaEfecto(*b), bytes);
        b->QuitaBicho();

        // A cut block fails and leaves it inactive.
        bytes.pop_back();
        PtrEfecto d(RegistroCompor::Create(k.clase));
        auto r2 = Lector(bytes);
        EXPECT_EQ(d->Serializa(0, r2.get()), 1);
        EXPECT_FALSE(d->IsActivo());
    }
    // The behaviours whose load failed get no QuitaBicho here, so the shared entity's bits are
    // cleared by hand.
    item.flagsA = item.flagsExtra = 0;
}
