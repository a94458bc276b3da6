// Electric arcs of live fences and doors: five particles spread along a line, each flaring for
// three ticks and sleeping a period drawn once, the later ones two ticks behind the one before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Aleatorio;
class Bicho;
class EmisorParticulas;

class ArcosElectricos {
public:
    static constexpr int32_t kNumArcos = 5;
    static constexpr int32_t kTicksArco = 3;
    // The emitter's height over the entity.
    static constexpr float kAltura = 90;

    struct Arco {
        uint8_t encendido = 0;
        int32_t ticksOn = 0;
        int32_t ticksOff = 0;
        int32_t particula = 0;
        int32_t contador = 0;
    };

    ArcosElectricos();
    ~ArcosElectricos();
    ArcosElectricos(const ArcosElectricos&) = delete;
    ArcosElectricos& operator=(const ArcosElectricos&) = delete;

    // Seeds the generator with the entity's name and builds the arcs from a to b in the entity's
    // scenario; without a scene (or an entity) none are kept.
    void Crea(const Bicho* dueno, const float a[3], const float b[3], Aleatorio& aleatorio);
    void Libera();
    // One tick of each arc and of the emitter; an arc going out springs next from a new height
    // (4 to 90) over base z.
    void Avanza(Aleatorio& aleatorio, float zBase);

    bool Hay() const { return emisor != nullptr; }
    // True when there are none or their emitter has finished.
    bool IsAcabado() const;
    const std::vector<Arco>& GetArcos() const { return lista; }

    // A uniform value from 0 to 1 of the generator.
    static float Uniforme(Aleatorio& aleatorio);

private:
    std::unique_ptr<EmisorParticulas> emisor;
    std::vector<Arco> lista;
};
