# The hook benchmark runs the built agent and, without a daemon of its own, the stand-in.
foreach(dependency qivletconfig-agent hook-stub-daemon)
  if(TARGET ${dependency})
    add_dependencies(hook_roundtrip ${dependency})
  endif()
endforeach()
