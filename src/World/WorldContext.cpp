#include "World/WorldContext.h"

#include "Base/AttributeReader.h"

#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Resources/Image.h"
#include "Resources/ResourceManager.h"
#include "Settings/Config.h"
#include "World/Session.h"

WorldContext& WorldContext::none()
{
    static WorldContext empty;
    return empty;
}

int WorldContext::mouseX() const { return input ? input->MouseX() : 0; }

int WorldContext::mouseY() const { return input ? input->MouseY() : 0; }

bool WorldContext::leftReleased() const { return input && input->WasMouseButtonReleased(lumo::MouseButton::Left); }

bool WorldContext::leftPressed() const { return input && input->WasMouseButtonPressed(lumo::MouseButton::Left); }
bool WorldContext::leftHeld() const { return input && input->IsMouseButtonHeld(lumo::MouseButton::Left); }

double WorldContext::animScale() const { return session ? session->animScale : 0.0; }

uint32_t WorldContext::frameLength() const { return session ? session->frameLength : 0; }

bool WorldContext::clickTokenFree() const { return session && !session->gotInput(); }

void WorldContext::takeClickToken() const
{
    if (session) session->giveInput();
}

void WorldContext::setColor(float r, float g, float b, float a) const
{
    if (video) video->SetColor(r, g, b, a);
}

// The reference of the world files hears which texts name resources.
Resource* WorldContext::findResource(const char* name) const
{
    AttributeReader::tellLookUp(name, "a resource");
    return resources && name ? resources->getResource(name) : nullptr;
}

Image* WorldContext::findImage(const char* name) const
{
    AttributeReader::tellLookUp(name, "an image");
    return resources ? resources->getImage(name) : nullptr;
}

float WorldContext::itemFadeSpeed() const { return config ? config->itemFadeSpeed : 0.05f; }

float WorldContext::itemMoveSpeed() const { return config ? config->itemMoveSpeed : 30.0f; }

float WorldContext::particleGrowSpeed() const { return config ? config->particleGrowSpeed : 0.05f; }

float WorldContext::popupFadeSpeed() const { return config ? config->popupFadeSpeed : 0.05f; }

Scene* WorldContext::activeScene() const { return session ? session->activeScene : nullptr; }

int WorldContext::titleTime() const { return config ? config->titleTime : 0; }
