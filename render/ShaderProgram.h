#pragma once

#include <string>
#include <string_view>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

// A linked GLSL 3.30 program. Compile and link errors throw with the driver's message, since a
// broken shader is a build fault, not something a player can fix.
class ShaderProgram {
public:
    ShaderProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    void Use() const;
    GLint Uniform(const char* name) const;
    void Set(const char* name, const glm::mat4& value) const;
    void Set(const char* name, const glm::vec3& value) const;
    void Set(const char* name, const glm::vec4& value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;

private:
    GLuint program_ = 0;
};

}  // namespace render
