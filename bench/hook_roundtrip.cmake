# The hook benchmark runs the built agent (the entry and the daemon it becomes) and,
# without a daemon of its own, the stand-in.
foreach(dependency qivletconfig-agent qivletconfig-agent-daemon hook-stub-daemon)
  if(TARGET ${dependency})
    add_dependencies(hook_roundtrip ${dependency})
  endif()
endforeach()
